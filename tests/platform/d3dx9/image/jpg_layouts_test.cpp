// JPG files of the layouts encoders write load, whatever tables, restart markers, application
// segments and fill bytes stand between their segments and scans.

#include "image_fixture.h"
#include "tests/platform/d3dx9/image/jpg_files.h"

namespace {

using namespace image_testing;

class JpgLayoutsTest : public ImageTest {};

TEST_F(JpgLayoutsTest, HonestLayoutsDecodeToTheirFlatGrey)
{
    for (const NamedFile& file : jpg::honestJpgs()) {
        SCOPED_TRACE(file.name);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.bytes.data(), UINT(file.bytes.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, UINT(jpg::edge));
        EXPECT_EQ(info.Height, UINT(jpg::edge));
        Ref<IDirect3DTexture9> loaded = fromMemory(file.bytes, D3D_OK, D3DX_FROM_FILE, D3DFMT_A8R8G8B8);
        ASSERT_NE(loaded, nullptr);
        const DWORD first = texel(loaded.get(), 0, 0, 0);
        EXPECT_EQ(first >> 16 & 0xFF, first & 0xFF);
        EXPECT_EQ(first >> 8 & 0xFF, first & 0xFF);
        for (UINT i = 1; i < UINT(jpg::edge * jpg::edge); ++i)
            EXPECT_EQ(texel(loaded.get(), 0, i % jpg::edge, i / jpg::edge), first) << i;
    }
}

} // namespace
