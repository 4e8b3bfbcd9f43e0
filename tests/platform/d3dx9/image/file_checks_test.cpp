// Files are checked to hold the whole image their header states before anything is decoded:
// honest files of every format and layout load, short and lying ones are invalid data.

#include "image_fixture.h"
#include "tests/platform/d3dx9/image/image_files.h"

namespace {

using namespace image_testing;

class FileChecksTest : public ImageTest {};

TEST_F(FileChecksTest, HonestFilesOfEveryLayoutLoad)
{
    for (const NamedFile& file : honestImages()) {
        SCOPED_TRACE(file.name);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.bytes.data(), UINT(file.bytes.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, 4u);
        EXPECT_EQ(info.Height, 4u);
        Ref<IDirect3DTexture9> loaded = fromMemory(file.bytes);
        ASSERT_NE(loaded, nullptr);
        D3DSURFACE_DESC desc{};
        loaded->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 4u);
    }
}

TEST_F(FileChecksTest, ShortAndLyingFilesAreInvalidData)
{
    for (const NamedFile& file : damagedImages()) {
        SCOPED_TRACE(file.name);
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file.bytes.data(), UINT(file.bytes.size()), &info),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(fromMemory(file.bytes, D3DXERR_INVALIDDATA), nullptr);
        IDirect3DCubeTexture9* cube = nullptr;
        EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(device_, file.bytes.data(), UINT(file.bytes.size()), 0,
                                                          D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                          D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &cube),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(cube, nullptr);
    }
}

TEST_F(FileChecksTest, FormatsWithoutAReaderAreInvalidData)
{
    // stb would decode these, but they are none of the formats read here.
    const std::string gif = std::string("GIF89a\4\0\4\0\0\0\0", 13) + ",\0\0\0\0\4\0\4\0\0\2\2D\1\0;";
    const std::string pgm = "P5\n4 4\n255\n" + std::string(16, '\x80');
    for (const std::string& file : {gif, pgm}) {
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3DXERR_INVALIDDATA);
    }
}

} // namespace
