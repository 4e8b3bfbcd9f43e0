// Textures on their own: create-mode levels, memory estimates, copies between textures, saves.

#include "render/resources/texture.h"
#include "tests/render/support/render_fixture.h"

namespace {

using namespace render_testing;

// Textures here are made and loaded directly, with no texture manager, so failures have no
// fallback and each texture belongs to its test.
class TextureTest : public testing::Test {
protected:
    TextureTest()
    {
        textures.write("cube.dds", ddsFile(D3DFMT_A8R8G8B8, 256, 256, 1, true));
        textures.write("grey.dds", ddsFile(D3DFMT_L8, 256, 256, 1));
        EXPECT_TRUE(textures.mount());
    }

    // The name alone tells `load` which file to read. The texture is returned even if loading
    // failed, so a test that depends on it should check.
    static std::unique_ptr<CTexture> loaded(const char* name)
    {
        auto texture = std::make_unique<CTexture>();
        texture->setName(name);
        texture->load();
        return texture;
    }

    LogCapture log;
    DeviceGlobals device;
    TextureFolder textures;
};

// Needs no file: size, format, usage and mip spec are enough for `load` to create the texture on
// the device.
std::unique_ptr<CTexture> created(std::uint32_t size, TextureFormat format, std::uint32_t mipSpec,
                                  std::uint32_t usage = 0)
{
    auto texture = std::make_unique<CTexture>(size, size, format, usage, mipSpec);
    texture->load();
    return texture;
}

TEST_F(TextureTest, MipSpecGivesTheLevelCount)
{
    // With 0x10 set, the low digit is the number of levels, and zero there asks for the full
    // chain: 64, 32, 16, 8, 4, 2, 1 makes 7. Without 0x10 the low digit is ignored and one level
    // is made.
    EXPECT_EQ(created(64, FMT_RGBA, 0x13)->getLevelCount(), 3u);
    EXPECT_EQ(created(64, FMT_RGBA, 0x03)->getLevelCount(), 1u);
    EXPECT_EQ(created(64, FMT_RGBA, 0x10)->getLevelCount(), 7u);
    // Direct3D 9 does not allow render targets in the managed pool, so the usage decides the pool.
    const auto target = created(64, FMT_RGBA, 0, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(target->getPool(), D3DPOOL_DEFAULT);
    EXPECT_EQ(created(64, FMT_RGBA, 0)->getPool(), D3DPOOL_MANAGED);
}

TEST_F(TextureTest, MemoryEstimates)
{
    // One level is 256 * 256 * 4 = 262144 bytes. A mip chain is estimated as 1.3 times that,
    // 340787 after truncation, not summed level by level. The compressed format takes half a byte
    // per texel, 32768.
    EXPECT_EQ(created(256, FMT_RGBA, 0x11)->estimateMemory(), 262144u);
    EXPECT_EQ(created(256, FMT_RGBA, 0x10)->estimateMemory(), 340787u);
    EXPECT_EQ(created(256, FMT_RGB_COMPRESSED, 0x11)->estimateMemory(), 32768u);
    // Six faces of 262144 bytes each.
    EXPECT_EQ(loaded("cube.dds")->estimateMemory(), 1572864u);
    // The estimate does not know this format's texel size and gives 0, although the texture loads
    // and its format has a name. A zero therefore does not mean that nothing is loaded.
    const auto grey = loaded("grey.dds");
    EXPECT_TRUE(grey->isLoaded());
    EXPECT_EQ(grey->estimateMemory(), 0u);
    EXPECT_STREQ(grey->getFormatName(), "L8");
    EXPECT_EQ(CTexture().estimateMemory(), 0u);
}

// One side is loaded and the other only described, and they still compare equal. A different mip
// spec makes them differ even where both give a single level, as 0 and 0x11 do.
TEST_F(TextureTest, SameDescriptionIgnoresModeAndPool)
{
    const auto target = created(64, FMT_RGBA, 0, D3DUSAGE_RENDERTARGET);
    CTexture same(64, 64, FMT_RGBA, D3DUSAGE_RENDERTARGET, 0);
    EXPECT_TRUE(target->isSameDesc(same));
    EXPECT_FALSE(target->isSameDesc(CTexture(64, 64, FMT_RGBA, D3DUSAGE_RENDERTARGET, 0x11)));
    EXPECT_FALSE(target->isSameDesc(CTexture(64, 64, FMT_RGB_LOW, D3DUSAGE_RENDERTARGET, 0)));
    EXPECT_TRUE(CTexture().isSameDesc(CTexture(0, 0, FMT_UNKNOWN, 0, 0)));
}

// The A8R8G8B8 texel of a managed texture's level.
DWORD texel(const CTexture& texture, UINT level, UINT x, UINT y)
{
    // The cast is unchecked: the texture must be a loaded 2D one, not a cube.
    auto* d3d = static_cast<IDirect3DTexture9*>(texture.getD3DTexture());
    D3DLOCKED_RECT locked{};
    // A failed lock is recorded without leaving, as a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_EQ(d3d->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The pitch is in bytes and may be larger than the row's texels, so it is divided by 4 to step
    // in whole texels. With a pitch of 16, texel (1, 1) is at index 5.
    const DWORD value = static_cast<const DWORD*>(locked.pBits)[y * (UINT(locked.Pitch) / 4) + x];
    d3d->UnlockRect(level);
    return value;
}

// Writes the texels row by row from the top-left corner. There must be no more of them than the
// level holds, and `width` must be the level's width for the rows to line up.
void fill(const CTexture& texture, UINT level, const std::vector<DWORD>& texels, UINT width)
{
    auto* d3d = static_cast<IDirect3DTexture9*>(texture.getD3DTexture());
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(d3d->LockRect(level, &locked, nullptr, 0), D3D_OK);
    // With a width of 4, index 5 goes to row 1, column 1, whatever the pitch is.
    for (std::size_t i = 0; i < texels.size(); ++i)
        static_cast<DWORD*>(locked.pBits)[i / width * (UINT(locked.Pitch) / 4) + i % width] = texels[i];
    d3d->UnlockRect(level);
}

TEST_F(TextureTest, CopyFromHalvesTheRectanglesPerLevelWithEitherFilter)
{
    // A 4 x 4 source of one level: its top-left 2 x 2 holds four colours.
    const auto source = created(4, FMT_RGBA, 0x11);
    // Black and blue in the first row, green and red in the second, so each texel of the area can
    // be told from the others by its colour.
    fill(*source, 0,
         {0xFF000000, 0xFF0000FF, 0, 0, 0xFF00FF00, 0xFFFF0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4);
    const RECT area{0, 0, 2, 2};
    // Level 0 is 2 x 2 like the area, so nothing is scaled. For level 1 the area shrinks to its
    // first texel, which is black and again fits the 1 x 1 level exactly. That is why both filters
    // must agree here.
    for (std::uint32_t filter : {0u, 1u}) {
        const auto dest = created(2, FMT_RGBA, 0x12);
        dest->copyFrom(source.get(), nullptr, &area, filter);
        // Level 0 is a copy of the area; level 1 (1 x 1) takes the area halved, of the last source level.
        EXPECT_EQ(texel(*dest, 0, 1, 1), 0xFFFF0000u);
        EXPECT_EQ(texel(*dest, 1, 0, 0), 0xFF000000u) << filter;
    }
    // Now 2 x 2 texels shrink into one, and the filters part. Filter 0 picks a single texel, the
    // red one at (1, 1). Filter 1 averages the four: each colour channel is 255 in one of them,
    // 255 / 4 rounds to 64, or 0x40, and alpha stays full.
    const auto dest = created(1, FMT_RGBA, 0x11);
    dest->copyFrom(source.get(), nullptr, &area, 0);
    EXPECT_EQ(texel(*dest, 0, 0, 0), 0xFFFF0000u);
    dest->copyFrom(source.get(), nullptr, &area, 1);
    EXPECT_EQ(texel(*dest, 0, 0, 0), 0xFF404040u);

    // Filters outside the table, unloaded textures and cubes copy nothing.
    dest->copyFrom(source.get(), nullptr, nullptr, 2);
    CTexture unloaded;
    dest->copyFrom(&unloaded, nullptr, nullptr, 0);
    const auto cube = loaded("cube.dds");
    dest->copyFrom(cube.get(), nullptr, nullptr, 0);
    // The colour left by the last copy that worked shows that none of the refused ones wrote
    // anything.
    EXPECT_EQ(texel(*dest, 0, 0, 0), 0xFF404040u);
}

TEST_F(TextureTest, SavesEachKindAndRefusesOthers)
{
    const auto texture = created(8, FMT_RGBA, 0x10);
    for (std::uint32_t kind : {0u, 1u, 2u}) {
        // The path has no extension, so the format can come only from `kind`. The file is read
        // back and identified by its content: 0 is JPG, 1 is TGA and 2 is DDS.
        const std::string path = textures.folder().host("saved" + std::to_string(kind));
        EXPECT_EQ(texture->saveToFile(path.c_str(), kind), D3D_OK) << kind;
        D3DXIMAGE_INFO info{};
        const std::string bytes = textures.folder().read("saved" + std::to_string(kind));
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), UINT(bytes.size()), &info), D3D_OK) << kind;
        EXPECT_EQ(info.Width, 8u);
        EXPECT_EQ(info.ImageFileFormat, kind == 0 ? D3DXIFF_JPG : kind == 1 ? D3DXIFF_TGA : D3DXIFF_DDS);
    }
    // The first number past the known kinds is refused.
    EXPECT_EQ(texture->saveToFile(textures.folder().host("x").c_str(), 3), D3DERR_INVALIDCALL);
}

TEST_F(TextureTest, LogErrorNamesTheCode)
{
    CTexture::logError(D3DERR_NOTAVAILABLE);
    CTexture::logError(E_FAIL);
    // S_FALSE is a success code, so it writes no line; the two failures before it account for both
    // messages. E_FAIL is logged too, but has no name of its own here.
    CTexture::logError(S_FALSE);
    const std::vector<std::string> messages = log.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Texture error = D3DERR_NOTAVAILABLE");
    EXPECT_EQ(messages[1], "Texture error = Unknown error");
}

} // namespace
