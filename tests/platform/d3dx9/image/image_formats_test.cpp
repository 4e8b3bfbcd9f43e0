// JPG, PNG, TGA and BMP: saved from a texture, decoded back to the same pixels.

#include "image_fixture.h"
#include "platform/d3dx9/math/d3dx9_math.h"

#include <stb_image_write.h>

namespace {

using namespace image_testing;

class ImageFormatsTest : public ImageTest {};

// Eight texels of distinct colours, with and without full alpha.
const std::vector<DWORD> pattern = {0xFFFF0000, 0xFF00FF00, 0x800000FF, 0xFF808080,
                                    0xFFFFFFFF, 0xFF000000, 0x40C0A020, 0xFF102030};

// The loaded format must be A8R8G8B8 for all three file types, BMP included, so the two pattern
// texels with partial alpha, 0x800000FF and 0x40C0A020, have to survive unchanged along with the
// opaque ones.
TEST_F(ImageFormatsTest, LosslessFilesDecodeToTheirPixels)
{
    struct Case {
        const char* name;
        D3DXIMAGE_FILEFORMAT format;
    };
    const Case cases[] = {{"image.png", D3DXIFF_PNG}, {"image.tga", D3DXIFF_TGA}, {"image.bmp", D3DXIFF_BMP}};
    Ref<IDirect3DTexture9> source = texture(4, 2, 1);
    fill(source.get(), 0, pattern, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(D3DXSaveTextureToFileA(folder_.host(c.name).c_str(), c.format, source.get(), nullptr), D3D_OK);
        const std::string file = folder_.read(c.name);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
        EXPECT_EQ(info.ImageFileFormat, c.format);
        EXPECT_EQ(info.Width, 4u);
        EXPECT_EQ(info.Height, 2u);
        EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
        Ref<IDirect3DTexture9> loaded = fromMemory(file);
        // Has to be fatal, because texel would dereference the null pointer.
        ASSERT_NE(loaded, nullptr);
        for (UINT i = 0; i < pattern.size(); ++i)
            EXPECT_EQ(texel(loaded.get(), 0, i % 4, i / 4), pattern[i]) << i;
    }
}

// JPG is lossy and stores no alpha, so the file reports X8R8G8B8 and colours are compared within
// jpgTolerance rather than exactly.
TEST_F(ImageFormatsTest, JpgKeepsAreasOfOneColourWithinATolerance)
{
    // Four 8 x 8 blocks of one colour each: what JPG keeps well.
    const DWORD colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
    std::vector<DWORD> texels(16 * 16);
    // The colour index is the block column plus twice the block row: texel 136 is at x 8, y 8, so
    // it takes 1 + 2 = 3, the grey.
    for (UINT i = 0; i < texels.size(); ++i)
        texels[i] = colours[(i % 16) / 8 + (i / 16) / 8 * 2];
    Ref<IDirect3DTexture9> source = texture(16, 16, 1);
    fill(source.get(), 0, texels, 16);
    ASSERT_EQ(D3DXSaveTextureToFileA(folder_.host("image.jpg").c_str(), D3DXIFF_JPG, source.get(), nullptr), D3D_OK);
    const std::string file = folder_.read("image.jpg");
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
    Ref<IDirect3DTexture9> loaded = fromMemory(file);
    ASSERT_NE(loaded, nullptr);
    for (UINT block = 0; block < 4; ++block) {
        // Samples inside each block, away from its borders, where neighbouring colours could bleed
        // in: block 3 is read at (12, 12) and block 2 at (4, 12).
        const DWORD got = texel(loaded.get(), 0, block % 2 * 8 + 4, block / 2 * 8 + 4);
        // Shift 24 is left out because the top byte of X8R8G8B8 carries no colour.
        for (int shift : {0, 8, 16})
            EXPECT_LE(channelDistance(got, colours[block], shift), jpgTolerance) << block;
    }
}

// The three-byte rows are narrower than a typical pitch, so levelBytes strips the padding before
// the compare. Equality also requires that the 3 x 2 image was not rescaled on loading.
TEST_F(ImageFormatsTest, SingleChannelFilesAreLuminance)
{
    const unsigned char grey[6] = {0, 50, 100, 150, 200, 250};
    ASSERT_NE(stbi_write_png(folder_.host("grey.png").c_str(), 3, 2, 1, grey, 3), 0);
    const std::string file = folder_.read("grey.png");
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
    EXPECT_EQ(info.Format, D3DFMT_L8);
    Ref<IDirect3DTexture9> loaded = fromMemory(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(levelBytes(loaded.get(), 0, 3, 2), std::string(reinterpret_cast<const char*>(grey), 6));
}

// D3DX_DEFAULT asks for the full chain, which for 2 x 2 is two levels, the second a single texel.
TEST_F(ImageFormatsTest, FullChainIsMadeFromTheImage)
{
    Ref<IDirect3DTexture9> source = texture(2, 2, 1);
    fill(source.get(), 0, {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}, 2);
    ASSERT_EQ(D3DXSaveTextureToFileA(folder_.host("chain.png").c_str(), D3DXIFF_PNG, source.get(), nullptr), D3D_OK);
    Ref<IDirect3DTexture9> loaded = fromMemory(folder_.read("chain.png"), D3D_OK, D3DX_DEFAULT);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetLevelCount(), 2u);
    // Each colour channel is 255 in one of the four texels, so its mean is 63.75, which must round
    // to 0x40 and not truncate to 0x3F. Alpha is 255 in all four and stays 0xFF.
    EXPECT_EQ(texel(loaded.get(), 1, 0, 0), 0xFF404040u);
}

TEST_F(ImageFormatsTest, DamagedAndOversizedImagesAreInvalidData)
{
    // This file is complete and well formed; its width of 8192 is what must get it refused.
    const std::vector<unsigned char> wide(8192, 128);
    ASSERT_NE(stbi_write_png(folder_.host("wide.png").c_str(), 8192, 1, 1, wide.data(), 8192), 0);
    fromMemory(folder_.read("wide.png"), D3DXERR_INVALIDDATA);
    Ref<IDirect3DTexture9> source = texture(4, 2, 1);
    fill(source.get(), 0, pattern, 4);
    ASSERT_EQ(D3DXSaveTextureToFileA(folder_.host("cut.png").c_str(), D3DXIFF_PNG, source.get(), nullptr), D3D_OK);
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep the stated 4 x 2
    // size but end inside the next chunk's header, before any pixel data.
    const std::string cut = folder_.read("cut.png").substr(0, 40);
    fromMemory(cut, D3DXERR_INVALIDDATA);
    // A file format the save refuses is the caller's mistake, so it gives D3DERR_INVALIDCALL
    // rather than the invalid-data result of the loads above.
    EXPECT_EQ(D3DXSaveTextureToFileA(folder_.host("x").c_str(), static_cast<D3DXIMAGE_FILEFORMAT>(7), source.get(),
                                     nullptr),
              D3DERR_INVALIDCALL);
}

// Source and destination are the same matrix, so values must be kept before they are overwritten.
// Element [r][c] starts as 4r + c, so afterwards [3][2] holds the old [2][3], 11; a plain
// row-by-row copy would already have replaced that with 14. The diagonal element [2][2] stays 10.
TEST(MatrixTest, TransposeSwapsRowsAndColumnsInPlace)
{
    D3DXMATRIX m;
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = static_cast<float>(i);
    EXPECT_EQ(D3DXMatrixTranspose(&m, &m), &m);
    EXPECT_EQ(m.m[0][1], 4.0f);
    EXPECT_EQ(m.m[3][2], 11.0f);
    EXPECT_EQ(m.m[2][2], 10.0f);
}

} // namespace
