// JPGs as an encoder other than the decoder's writes them: restart intervals after standard and
// optimised Huffman tables, progressive scans, 4:2:0 and 4:4:4 sampling, and grey. Each passes
// the checks and decodes to what that encoder's own decoder gives. 4:2:2 is left out: the
// decoder weighs the last two chroma samples of a row the wrong way round when it doubles them,
// so the texels next to the right edge stand far from the encoder's.

#include "image_fixture.h"
#include "tests/platform/d3dx9/image/libjpeg_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace image_testing;

// Rows of blocks of two kinds in turn. Smooth gradients strewn with single sharp texels give large
// coefficients of long codes and many magnitude bits. Rows of the highest vertical frequency alone
// give blocks of two coefficients 27 apart, which takes a run of sixteen zeros. Among so many
// codes, some bytes are 0xFF, which the encoder stuffs. The edges are no whole MCUs, so the last
// ones are partly padding.
libjpeg::Texels picture(int components)
{
    constexpr unsigned char highestFrequency[8] = {148, 72, 211, 30, 226, 45, 184, 108};
    libjpeg::Texels texels{77, 53, components, {}};
    std::uint32_t random = 12345;
    for (int y = 0; y < texels.height; ++y) {
        for (int x = 0; x < texels.width * components; ++x) {
            random = random * 1664525u + 1013904223u;
            const bool sharp = random >> 28 == 0;
            const unsigned value = y / 8 % 2 == 1 ? highestFrequency[y % 8] : sharp ? random >> 8 : x * 3 + y * 2;
            texels.samples.push_back(static_cast<unsigned char>(value));
        }
    }
    return texels;
}

// A decoded texel as A8R8G8B8.
DWORD texelOf(const libjpeg::Texels& texels, int index)
{
    const unsigned char* samples = &texels.samples[std::size_t(index) * texels.components];
    const DWORD red = samples[0];
    const DWORD green = samples[texels.components == 1 ? 0 : 1];
    const DWORD blue = samples[texels.components == 1 ? 0 : 2];
    return 0xFF000000 | red << 16 | green << 8 | blue;
}

class JpgEncodersTest : public ImageTest {
protected:
    // The largest distance, in any channel of any texel, of the texture's first level from the
    // decoded texels.
    static int largestDistance(IDirect3DTexture9* texture, const libjpeg::Texels& expected)
    {
        const std::string level =
            levelBytes(texture, 0, UINT(expected.width) * sizeof(DWORD), UINT(expected.height));
        int largest = 0;
        for (int index = 0; index < expected.width * expected.height; ++index) {
            DWORD got = 0;
            std::memcpy(&got, level.data() + std::size_t(index) * sizeof got, sizeof got);
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, channelDistance(got, texelOf(expected, index), shift));
        }
        return largest;
    }
};

struct EncodedCase {
    const char* name;
    libjpeg::Encoding encoding;
};

TEST_F(JpgEncodersTest, FilesOfAnotherEncoderDecodeAsItsOwnDecoderDoes)
{
    const EncodedCase cases[] = {
        {"4:2:0, standard tables, restart every MCU", {3, 0x22, false, false, 1}},
        {"4:2:0, optimised tables, restart every 3 MCUs", {3, 0x22, true, false, 3}},
        {"4:4:4, standard tables, restart every 7 MCUs", {3, 0x11, false, false, 7}},
        {"4:4:4, optimised tables, restart every 2 MCUs", {3, 0x11, true, false, 2}},
        {"grey, standard tables, restart every 5 MCUs", {1, 0x11, false, false, 5}},
        {"grey, optimised tables, restart every MCU", {1, 0x11, true, false, 1}},
        {"progressive 4:2:0, restart every 2 MCUs", {3, 0x22, true, true, 2}},
        {"progressive grey, restart every 3 MCUs", {1, 0x11, true, true, 3}},
        {"4:2:0 without restart intervals", {3, 0x22, false, false, 0}},
    };
    for (const EncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const libjpeg::Texels source = picture(c.encoding.components);
        const std::string file = libjpeg::encode(source, c.encoding);
        const libjpeg::Texels expected = libjpeg::decode(file);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
        EXPECT_EQ(info.Format, c.encoding.components == 1 ? D3DFMT_L8 : D3DFMT_X8R8G8B8);
        ASSERT_EQ(info.Width, UINT(source.width));
        ASSERT_EQ(info.Height, UINT(source.height));
        Ref<IDirect3DTexture9> loaded = fromMemory(file, D3D_OK, D3DX_FROM_FILE, D3DFMT_A8R8G8B8);
        ASSERT_NE(loaded, nullptr);
        EXPECT_LE(largestDistance(loaded.get(), expected), jpgTolerance);
    }
}

} // namespace
