// Copies between surfaces: scaling with point and linear filters, format conversion, DXT blocks.

#include "image_fixture.h"

namespace {

using namespace image_testing;

// The tests share one pattern: create textures, copy between their top-level surfaces with
// D3DXLoadSurfaceFromSurface, then read single texels or raw bytes back from the destination.
class SurfaceCopyTest : public ImageTest {
protected:
    // GetSurfaceLevel hands out a counted reference, which goes straight into the returned Ref.
    // The tests use the result as a temporary, level(...).get(), which lives until the end of the
    // full expression and so outlasts the copy call it is passed to.
    Ref<IDirect3DSurface9> level(IDirect3DTexture9* texture, UINT index)
    {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(texture->GetSurfaceLevel(index, &surface), D3D_OK);
        return Ref<IDirect3DSurface9>(surface);
    }
};

TEST_F(SurfaceCopyTest, HalvingPerLevelWithPointAndLinearFilters)
{
    Ref<IDirect3DTexture9> source = texture(2, 2, 1);
    // Black, blue, green and red, all opaque: each colour channel is full in exactly one of the
    // four texels.
    fill(source.get(), 0, {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}, 2);
    Ref<IDirect3DTexture9> dest = texture(1, 1, 1);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level(dest.get(), 0).get(), nullptr, nullptr, level(source.get(), 0).get(),
                                         nullptr, nullptr, D3DX_FILTER_POINT, 0),
              D3D_OK);
    // A point filter takes one source texel unblended. The centre of the single destination texel
    // falls at 0.5 * 2 = 1 in each direction, so it is the last texel, red.
    EXPECT_EQ(texel(dest.get(), 0, 0, 0), 0xFFFF0000u);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level(dest.get(), 0).get(), nullptr, nullptr, level(source.get(), 0).get(),
                                         nullptr, nullptr, D3DX_FILTER_LINEAR, 0),
              D3D_OK);
    // The linear filter averages all four texels. Each colour channel is 255 in one of them, so
    // 255 / 4 = 63.75 rounds to 64, 0x40; alpha is 255 in all four and stays so.
    EXPECT_EQ(texel(dest.get(), 0, 0, 0), 0xFF404040u);
}

TEST_F(SurfaceCopyTest, ConvertsFormatsOnTheWay)
{
    Ref<IDirect3DTexture9> source = texture(4, 4, 1);
    fill(source.get(), 0, std::vector<DWORD>(16, 0xFFFF0000), 4);
    Ref<IDirect3DTexture9> packed = texture(4, 4, 1, D3DFMT_R5G6B5);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level(packed.get(), 0).get(), nullptr, nullptr, level(source.get(), 0).get(),
                                         nullptr, nullptr, D3DX_FILTER_NONE, 0),
              D3D_OK);
    // Red in R5G6B5 is 31 << 11 = 0xF800, stored low byte first. The explicit length 2 is needed
    // because the first byte is a NUL, which would otherwise end the string.
    EXPECT_EQ(levelBytes(packed.get(), 0, 2, 1), std::string("\x00\xF8", 2));

    // Through DXT1 blocks and back: a single colour survives the block encoding.
    Ref<IDirect3DTexture9> blocks = texture(4, 4, 1, D3DFMT_DXT1);
    // A 4 x 4 surface is exactly one DXT1 block. Its end colours are R5G6B5, which holds pure red
    // exactly, so the way back below can demand equality.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level(blocks.get(), 0).get(), nullptr, nullptr, level(source.get(), 0).get(),
                                         nullptr, nullptr, D3DX_FILTER_NONE, 0),
              D3D_OK);
    Ref<IDirect3DTexture9> back = texture(4, 4, 1);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level(back.get(), 0).get(), nullptr, nullptr, level(blocks.get(), 0).get(),
                                         nullptr, nullptr, D3DX_FILTER_NONE, 0),
              D3D_OK);
    EXPECT_EQ(texel(back.get(), 0, 3, 3), 0xFFFF0000u);
}

TEST_F(SurfaceCopyTest, RefusesRectanglesOutsideOrOffBlockEdges)
{
    Ref<IDirect3DTexture9> source = texture(8, 8, 1);
    Ref<IDirect3DTexture9> blocks = texture(8, 8, 1, D3DFMT_DXT5);
    // The right edge, 9, is one texel past the 8 wide source.
    const RECT outside{0, 0, 9, 8};
    // Left 2 and right 6 are not multiples of the 4 texel block size, though top 0 and bottom 4
    // are. The rectangle lies inside the surface, so only its alignment can be refused.
    const RECT offEdge{2, 0, 6, 4};
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(level(blocks.get(), 0).get(), nullptr, nullptr, level(source.get(), 0).get(),
                                         nullptr, &outside, D3DX_FILTER_POINT, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(level(blocks.get(), 0).get(), nullptr, &offEdge, level(source.get(), 0).get(),
                                         nullptr, nullptr, D3DX_FILTER_POINT, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(nullptr, nullptr, nullptr, level(source.get(), 0).get(), nullptr, nullptr,
                                         D3DX_FILTER_POINT, 0),
              D3DERR_INVALIDCALL);
}

} // namespace
