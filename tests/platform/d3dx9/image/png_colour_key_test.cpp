// PNG colour keys: a grey or RGB image with a tRNS chunk has alpha, in its image information and
// in its texels, at every bit depth; palette images with one, images without, and the colour
// types with alpha of their own, for contrast. The format comes from the header, which must name
// a bit depth its colour type has.

#include "image_fixture.h"
#include "tests/platform/d3dx9/image/png_files.h"

namespace {

using namespace image_testing;

class PngColourKeyTest : public ImageTest {};

// Two palette entries: R, G, B of each.
const std::string palette = "\x0A\x14\x1E\x28\x32\x3C";

struct KeyCase {
    const char* name;
    PngRow row; // two texels, the first of the key's colour where there is a key
    D3DFORMAT format; // in the image information and in a load in the file's own format
    DWORD first;      // the texels of a load as A8R8G8B8
    DWORD second;
};

TEST_F(PngColourKeyTest, KeyedTexelsAreTransparentAtEveryDepth)
{
    const KeyCase cases[] = {
        {"grey 1 bit", {0, 1, {1, 0}, {}, be16(1)}, D3DFMT_A8R8G8B8, 0x00FFFFFF, 0xFF000000},
        {"grey 2 bits", {0, 2, {2, 1}, {}, be16(2)}, D3DFMT_A8R8G8B8, 0x00AAAAAA, 0xFF555555},
        {"grey 4 bits", {0, 4, {9, 3}, {}, be16(9)}, D3DFMT_A8R8G8B8, 0x00999999, 0xFF333333},
        {"grey 8 bits", {0, 8, {200, 100}, {}, be16(200)}, D3DFMT_A8R8G8B8, 0x00C8C8C8, 0xFF646464},
        // The key matches all 16 bits: the second texel differs only in its low byte.
        {"grey 16 bits", {0, 16, {0x1234, 0x1235}, {}, be16(0x1234)}, D3DFMT_A8R8G8B8, 0x00121212, 0xFF121212},
        {"RGB 8 bits", {2, 8, {10, 20, 30, 10, 20, 31}, {}, be16(10) + be16(20) + be16(30)}, D3DFMT_A8R8G8B8,
         0x000A141E, 0xFF0A141F},
        {"RGB 16 bits",
         {2, 16, {0x1000, 0x2000, 0x3000, 0x1000, 0x2000, 0x3001}, {}, be16(0x1000) + be16(0x2000) + be16(0x3000)},
         D3DFMT_A8R8G8B8, 0x00102030, 0xFF102030},
        {"palette with alpha", {3, 8, {0, 1}, palette, std::string(1, '\0')}, D3DFMT_A8R8G8B8, 0x000A141E,
         0xFF28323C},
        {"grey without a key", {0, 8, {200, 100}, {}, {}}, D3DFMT_L8, 0xFFC8C8C8, 0xFF646464},
        {"grey 16 bits without a key", {0, 16, {0x1234, 0xABCD}, {}, {}}, D3DFMT_L8, 0xFF121212, 0xFFABABAB},
        {"RGB without a key", {2, 8, {10, 20, 30, 10, 20, 31}, {}, {}}, D3DFMT_X8R8G8B8, 0xFF0A141E, 0xFF0A141F},
        {"palette without alpha", {3, 8, {0, 1}, palette, {}}, D3DFMT_X8R8G8B8, 0xFF0A141E, 0xFF28323C},
        {"grey with alpha", {4, 8, {200, 0, 100, 255}, {}, {}}, D3DFMT_A8R8G8B8, 0x00C8C8C8, 0xFF646464},
        {"RGBA", {6, 8, {10, 20, 30, 0, 10, 20, 31, 255}, {}, {}}, D3DFMT_A8R8G8B8, 0x000A141E, 0xFF0A141F},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = pngFile(c.row);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
        EXPECT_EQ(info.Format, c.format);
        Ref<IDirect3DTexture9> own = fromMemory(file);
        ASSERT_NE(own, nullptr);
        D3DSURFACE_DESC desc{};
        own->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, c.format);
        Ref<IDirect3DTexture9> argb = fromMemory(file, D3D_OK, D3DX_FROM_FILE, D3DFMT_A8R8G8B8);
        ASSERT_NE(argb, nullptr);
        EXPECT_EQ(texel(argb.get(), 0, 0, 0), c.first);
        EXPECT_EQ(texel(argb.get(), 0, 1, 0), c.second);
    }
}

TEST_F(PngColourKeyTest, BitDepthsTheirColourTypeLacksAreInvalidData)
{
    const PngRow rows[] = {
        {2, 4, {1, 2, 3, 4, 5, 6}, {}, {}},       // RGB
        {4, 2, {1, 3, 2, 0}, {}, {}},             // grey and alpha
        {6, 1, {1, 0, 1, 1, 0, 1, 0, 0}, {}, {}}, // RGBA
        {3, 16, {0, 1}, palette, {}},             // palette indices
    };
    for (const PngRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "colour type " << int(row.colourType) << ", " << int(row.bitDepth)
                                        << " bits");
        const std::string file = pngFile(row);
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3DXERR_INVALIDDATA);
    }
}

} // namespace
