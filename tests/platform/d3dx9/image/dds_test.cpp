// DDS files: information, textures read block for block and texel for texel, saves, bad files.

#include "image_fixture.h"
#include "platform/d3dx9/image/dds_format.h"

namespace {

using namespace image_testing;

// A DDS file whose levels hold distinct bytes.
std::string ddsFile(D3DFORMAT format, UINT width, UINT height, UINT levels, bool cube = false)
{
    const auto header = d3dximage::ddsHeader(format, width, height, levels, cube);
    std::string bytes(header->begin(), header->end());
    // The order is that of a DDS file: a face's whole chain of levels comes before the next face.
    // fileLevel relies on it when it walks the file.
    for (UINT face = 0; face < (cube ? 6u : 1u); ++face) {
        for (UINT level = 0; level < levels; ++level) {
            // An edge stops at 1 while the other still halves: 8 x 4 gives 4 x 2, 2 x 1 and 1 x 1,
            // where 4 >> 3 alone would be 0.
            const auto size =
                d3dximage::packedLevelSize(format, std::max(1u, width >> level), std::max(1u, height >> level));
            // Byte 2 of level 1 on face 1 is 40 + 9 + 14 = 63. Face and level shift the pattern,
            // so data read from the wrong one shows up as a mismatch. Sums above 255 keep their
            // low eight bits.
            for (UINT i = 0; i < size.rowBytes * size.rows; ++i)
                bytes.push_back(static_cast<char>(face * 40 + level * 9 + i * 7));
        }
    }
    return bytes;
}

// Takes the level at offset and moves offset past it. Callers start at the end of the header and
// must ask for levels in file order, with the sizes ddsFile used.
std::string fileLevel(const std::string& file, std::size_t& offset, D3DFORMAT format, UINT width, UINT height)
{
    const auto size = d3dximage::packedLevelSize(format, width, height);
    const std::string bytes = file.substr(offset, std::size_t{size.rowBytes} * size.rows);
    offset += bytes.size();
    return bytes;
}

class DdsTest : public ImageTest {};

TEST_F(DdsTest, InformationComesFromTheHeader)
{
    const std::string file = ddsFile(D3DFMT_DXT5, 16, 8, 3);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 16u);
    EXPECT_EQ(info.Height, 8u);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 3u);
    EXPECT_EQ(info.Format, D3DFMT_DXT5);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    // info still says D3DRTYPE_TEXTURE from the first call, so the last check also shows that the
    // second call wrote to it.
    const std::string cube = ddsFile(D3DFMT_A8R8G8B8, 4, 4, 1, true);
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(cube.data(), UINT(cube.size()), &info), D3D_OK);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_CUBETEXTURE);
}

TEST_F(DdsTest, LevelsReadBackAsStored)
{
    struct Case {
        D3DFORMAT format;
        UINT width, height, levels;
    };
    // The cases cover block and plain formats. The 16 x 16 DXT1 chain ends in 2 x 2 and 1 x 1
    // levels that still take a whole block each, and 5 x 3 has odd edges that round down to 2 x 1.
    for (const Case& c : {Case{D3DFMT_A8R8G8B8, 8, 4, 4}, Case{D3DFMT_DXT1, 16, 16, 5}, Case{D3DFMT_DXT5, 8, 8, 2},
                          Case{D3DFMT_R5G6B5, 5, 3, 3}, Case{D3DFMT_L8, 6, 6, 1}, Case{D3DFMT_A16B16G16R16F, 2, 2, 2}}) {
        SCOPED_TRACE(c.format);
        const std::string file = ddsFile(c.format, c.width, c.height, c.levels);
        Ref<IDirect3DTexture9> loaded = fromMemory(file);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetLevelCount(), c.levels);
        // Lives outside the loop because each fileLevel call moves it on to the next level.
        std::size_t offset = d3dximage::ddsHeaderSize;
        for (UINT level = 0; level < c.levels; ++level) {
            const UINT width = std::max(1u, c.width >> level);
            const UINT height = std::max(1u, c.height >> level);
            const auto size = d3dximage::packedLevelSize(c.format, width, height);
            EXPECT_EQ(levelBytes(loaded.get(), level, size.rowBytes, size.rows),
                      fileLevel(file, offset, c.format, width, height))
                << level;
        }
    }
}

TEST_F(DdsTest, CubeFacesReadBackBlockForBlockAndSaveAgain)
{
    const std::string file = ddsFile(D3DFMT_DXT1, 8, 8, 2, true);
    IDirect3DCubeTexture9* cube = nullptr;
    // Size 0, D3DX_FROM_FILE and D3DFMT_UNKNOWN take size, level count and format from the file,
    // so the blocks can arrive unchanged by filter or conversion.
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), 0, D3DX_FROM_FILE, 0,
                                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_BOX, D3DX_FILTER_BOX,
                                                      0, nullptr, nullptr, &cube),
              D3D_OK);
    Ref<IDirect3DCubeTexture9> held(cube);
    std::size_t offset = d3dximage::ddsHeaderSize;
    for (UINT face = 0; face < 6; ++face) {
        for (UINT level = 0; level < 2; ++level) {
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &locked, nullptr, D3DLOCK_READONLY),
                      D3D_OK);
            const std::string expected = fileLevel(file, offset, D3DFMT_DXT1, 8 >> level, 8 >> level);
            // Reads the level as one run of bytes, which needs a pitch equal to the packed row.
            // Level 0 is two rows of two 8-byte blocks, 32 bytes in all; level 1 is a single
            // block. A mismatch does not leave the test here, so the face is still unlocked.
            EXPECT_EQ(std::string(static_cast<const char*>(locked.pBits), expected.size()), expected);
            cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
        }
    }
    const std::string path = folder_.host("cube.dds");
    ASSERT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, cube, nullptr), D3D_OK);
    // Compares the whole file, so the saved header must match ddsHeader's byte for byte as well.
    EXPECT_EQ(folder_.read("cube.dds"), file);
}

TEST_F(DdsTest, SavedTextureLoadsAgainWithItsChain)
{
    // Levels of 4 x 4, 2 x 2 and 1 x 1 texels, 84 bytes after the header. A chain rebuilt by
    // filtering would not give back this byte pattern.
    const std::string file = ddsFile(D3DFMT_A8R8G8B8, 4, 4, 3);
    Ref<IDirect3DTexture9> loaded = fromMemory(file);
    ASSERT_NE(loaded, nullptr);
    const std::string path = folder_.host("again.dds");
    ASSERT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, loaded.get(), nullptr), D3D_OK);
    EXPECT_EQ(folder_.read("again.dds"), file);
}

TEST_F(DdsTest, DamagedAndOversizedFilesAreInvalidData)
{
    const std::string good = ddsFile(D3DFMT_A8R8G8B8, 8, 8, 4);
    D3DXIMAGE_INFO info{};
    // One byte short, so only the last 1 x 1 level is incomplete.
    const std::string truncated = good.substr(0, good.size() - 1);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(truncated.data(), UINT(truncated.size()), &info), D3DXERR_INVALIDDATA);
    // 100 bytes end inside the 128 bytes of signature and header.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(good.data(), 100, &info), D3DXERR_INVALIDDATA);
    fromMemory(truncated, D3DXERR_INVALIDDATA);
    std::string tooManyLevels = good;
    // Byte 28 is the low byte of the header's level count. An 8 x 8 image has four levels (8, 4,
    // 2, 1), and the file holds no data for a fifth.
    tooManyLevels[28] = 5;
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(tooManyLevels.data(), UINT(tooManyLevels.size()), &info),
              D3DXERR_INVALIDDATA);
    // Larger than the device's 4096 texels: refused before any pixel is read.
    const std::string wide = ddsFile(D3DFMT_L8, 8192, 1, 1);
    // Information alone succeeds: the file is whole, and the texel limit belongs to the device,
    // which this call does not involve.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(wide.data(), UINT(wide.size()), &info), D3D_OK);
    fromMemory(wide, D3DXERR_INVALIDDATA);
    // Starts with the DDS signature, blank included, but is far too short for a header.
    const std::string notAnImage = "DDS garbage";
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(notAnImage.data(), UINT(notAnImage.size()), &info),
              D3DXERR_INVALIDDATA);
}

TEST_F(DdsTest, CreateTextureWithNoLevelsMakesTheFullChain)
{
    IDirect3DTexture9* created = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device_, 32, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &created), D3D_OK);
    // The longer edge sets the count: 32, 16, 8, 4, 2, 1 makes six levels, with the height staying
    // at 1 from the fourth on.
    EXPECT_EQ(created->GetLevelCount(), 6u);
    // Released before the next call writes a new texture to the same pointer.
    created->Release();
    // A format the device cannot sample becomes the nearest one it can.
    ASSERT_EQ(D3DXCreateTexture(device_, 4, 4, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, &created), D3D_OK);
    D3DSURFACE_DESC desc{};
    created->GetLevelDesc(0, &desc);
    // Keeps eight bits for each colour and adds an unused byte, so no colour precision is lost.
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    created->Release();
}

} // namespace
