// The texture manager: finding or loading textures by name, the fallback texture, and the dump.

#include "core/file_writer.h"
#include "platform/alloc/velmet_test.h"
#include "render/resources/texture.h"
#include "render/resources/texture_manager.h"
#include "tests/platform/d3dx9/image/image_files.h"
#include "tests/render/support/render_fixture.h"

#include <algorithm>
#include <functional>

namespace {

using namespace render_testing;

// A device, a folder archive of textures, a log and the texture manager.
class TextureManagerTest : public testing::Test {
protected:
    // The files are written before the folder is mounted. "broken.dds" keeps a header that
    // promises 64 x 64 texels, 16384 bytes for the first level alone, but is cut to 2000 bytes;
    // "huge.dds" is well formed and only too wide for the device.
    TextureManagerTest()
    {
        textures.write("white.dds", ddsFile(D3DFMT_A8R8G8B8, 4, 4, 1));
        textures.write("wall.dds", ddsFile(D3DFMT_A8R8G8B8, 64, 64, 7));
        textures.write("sky.dds", ddsFile(D3DFMT_DXT1, 16, 16, 1, true));
        textures.write("broken.dds", ddsFile(D3DFMT_A8R8G8B8, 64, 64, 7).substr(0, 2000));
        textures.write("huge.dds", ddsFile(D3DFMT_L8, 8192, 4, 1));
        for (const image_testing::NamedFile& file : damaged)
            textures.write(file.name, file.bytes);
        // A fatal assertion returns from its function, which a constructor does not allow, so a
        // failed mount is only recorded here.
        EXPECT_TRUE(textures.mount());
        Render::initTextureManager();
    }
    // The manager goes before the members, while the device is still alive. Some tests have
    // destroyed it already, so this call must also work without one.
    ~TextureManagerTest() override { Render::destroyTextureManager(); }

    // Valid only while a manager exists; tests that destroy it must not call this afterwards.
    ResourceMgr& manager() { return *Render::getTextureManager(); }

    // Whether the log has the line at that level.
    bool logged(const std::string& level, const std::string& message) const
    {
        // Only the end of a line is compared, so whatever precedes the level does not matter. For
        // level "ERROR" and a message of 10 characters the tail is 17 long, counting the two tabs;
        // the size check first keeps the subtraction from wrapping on shorter lines.
        const std::vector<std::string> lines = log.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.size() >= message.size() + level.size() + 2 &&
                   line.compare(line.size() - message.size() - level.size() - 2, std::string::npos,
                                "\t" + level + "\t" + message) == 0;
        });
    }

    // Image files cut short or stating more than they hold.
    const std::vector<image_testing::NamedFile> damaged = image_testing::damagedImages();
    // Members are destroyed in reverse order, so the folder and the device go first and the log
    // can still take what they write.
    LogCapture log;
    DeviceGlobals device;
    TextureFolder textures;
};

// An unloaded square texture that carries just a description. `getTexture` compares it with what
// is registered under the name and, if it differs or nothing is there, makes the texture from it
// instead of from a file.
SharedPtr<CTexture> prototype(std::uint32_t width, std::uint32_t usage = 0)
{
    return SharedPtr<CTexture>(new CTexture(width, width, FMT_RGBA, usage, 0));
}

// One request to `getTexture` with the state it starts from. An empty `before` leaves the manager
// empty, and an empty `prototype` passes a null pointer, which asks for the file of that name.
struct GetCase {
    const char* name;
    std::function<void(ResourceMgr&)> before;
    const char* request;
    std::function<SharedPtr<CTexture>()> prototype;
    bool load;
    // What comes back: the texture registered under this name before the request, null, or the new one.
    enum { registeredBefore, fallback, none, fresh } result;
    // Looked at only when a texture came back.
    bool loaded;
    // Whether the requested name can be found afterwards. It is false for the fallback: the white
    // texture is returned but not registered under the missing name.
    bool registersRequest;
};

TEST_F(TextureManagerTest, GetTextureFindsReplacesOrFallsBack)
{
    // These helpers drop the returned pointer, so the manager alone holds the texture until the
    // case itself looks it up.
    const auto registerUnloaded = [](ResourceMgr& m) { m.getTexture("wall.dds", {}, false); };
    const auto registerWhite = [](ResourceMgr& m) { m.getTexture("white.dds", {}, true); };
    const auto registerTarget = [](ResourceMgr& m) { m.getTexture("target", prototype(8), true); };
    // The first row asks for "Wall.dds" while the file is "wall.dds": the file is found and the
    // texture keeps the spelling of the request. In the second row the texture is registered but
    // unloaded, and asking for it with `load` set does not load it. The prototype rows differ only
    // in size, 8 against 16, which decides between keeping and replacing.
    const GetCase cases[] = {
        {"a load of a file", {}, "Wall.dds", {}, true, GetCase::fresh, true, true},
        {"same description, unloaded stays unloaded", registerUnloaded, "wall.dds", {}, true,
         GetCase::registeredBefore, false, true},
        {"an equal prototype keeps the registered one", registerTarget, "target", [] { return prototype(8); }, true,
         GetCase::registeredBefore, true, true},
        {"another prototype replaces it", registerTarget, "target", [] { return prototype(16); }, true,
         GetCase::fresh, true, true},
        {"not loading registers unloaded", {}, "wall.dds", {}, false, GetCase::fresh, false, true},
        {"a missing file gives the white texture", registerWhite, "missing.dds", {}, true, GetCase::fallback, true,
         false},
        {"a missing file without a white texture", {}, "missing.dds", {}, true, GetCase::none, false, false},
        {"a damaged file", registerWhite, "broken.dds", {}, true, GetCase::fallback, true, false},
        {"an image beyond the largest texture", {}, "huge.dds", {}, true, GetCase::none, false, false},
    };
    for (const GetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty registry, so neither the white texture nor an earlier
        // request can leak into the next row.
        manager().clear();
        if (c.before)
            c.before(manager());
        // Holding the earlier texture keeps it alive if the request replaces it, so its state can
        // still be checked and its address cannot be reused by the new one.
        const SharedPtr<CTexture> before = manager().findTexture(c.request);
        const SharedPtr<CTexture> got = manager().getTexture(c.request, c.prototype ? c.prototype() : SharedPtr<CTexture>{},
                                                             c.load);
        switch (c.result) {
        case GetCase::registeredBefore:
            EXPECT_EQ(got.get(), before.get());
            break;
        case GetCase::fallback:
            EXPECT_EQ(got.get(), manager().findTexture("white.dds").get());
            break;
        case GetCase::none:
            EXPECT_EQ(got.get(), nullptr);
            break;
        case GetCase::fresh:
            ASSERT_NE(got.get(), nullptr);
            EXPECT_NE(got.get(), before.get());
            EXPECT_EQ(got->getName(), c.request);
            // A replaced texture must be unloaded even though someone still holds it. Rows that
            // had nothing registered skip this.
            if (before) {
                EXPECT_FALSE(before->isLoaded());
            }
            break;
        }
        if (got) {
            EXPECT_EQ(got->isLoaded(), c.loaded);
        }
        EXPECT_EQ(manager().findTexture(c.request).get() != nullptr, c.registersRequest);
    }
}

TEST_F(TextureManagerTest, FailuresWriteTheirLines)
{
    // The white texture was not requested in this test, so a failure has nothing to fall back to
    // and gives null.
    EXPECT_EQ(manager().getTexture("missing.dds", {}, true).get(), nullptr);
    EXPECT_TRUE(logged("ERROR", "Cant find texture in resources: missing.dds"));
    EXPECT_EQ(manager().getTexture("huge.dds", {}, true).get(), nullptr);
    // A file that is found but cannot be made into a texture writes two lines, one naming the
    // error code and one naming the file.
    EXPECT_TRUE(logged("ERROR", "Texture error = D3DXERR_INVALIDDATA"));
    EXPECT_TRUE(logged("ERROR", "Cannot load texture (not automatic settings) huge.dds"));
    ASSERT_NE(manager().getTexture("wall.dds", {}, true).get(), nullptr);
    EXPECT_TRUE(logged("MESSAGE", "Texture loaded : wall.dds"));

    // A registered texture whose load fails stays registered, unloaded, with the image's format.
    const SharedPtr<CTexture> broken = manager().getTexture("broken.dds", {}, false);
    // Registering without loading succeeds even for the damaged file, so the failure shows up only
    // at this direct call, which goes past the manager's fallback.
    broken->load();
    EXPECT_FALSE(broken->isLoaded());
    EXPECT_EQ(broken->getFormat(), D3DFMT_UNKNOWN);
    EXPECT_EQ(manager().findTexture("broken.dds").get(), broken.get());
}

// Without a manager no texture loads for the device's life; its creation says so, once.
TEST_F(TextureManagerTest, AManagerThatCannotBeCreatedSaysSoOnce)
{
    Render::destroyTextureManager();
    {
        // Zero lets no allocation through, so the very first one inside the creation fails. The
        // scope ends before the checks, which need memory themselves.
        const velmet_test::ScopedAllocationFailure failure(0);
        Render::initTextureManager();
    }
    EXPECT_EQ(Render::getTextureManager(), nullptr);
    // Both reset hooks have to accept a missing manager, and must not log again: the count below
    // still expects a single error line.
    Render::texturesBeforeReset();
    Render::texturesAfterReset();
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("\tERROR\t") != std::string::npos; }),
              1);
    EXPECT_TRUE(logged("ERROR", "Cannot create the texture manager: out of memory"));
}

TEST_F(TextureManagerTest, ShortAndLyingImagesFallBackToTheWhiteTexture)
{
    // Loaded first and held, so that the loop can compare each fallback with this one object.
    const SharedPtr<CTexture> white = manager().getTexture("white.dds", {}, true);
    ASSERT_NE(white.get(), nullptr);
    for (const image_testing::NamedFile& file : damaged) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(manager().getTexture(file.name, {}, true).get(), white.get());
        EXPECT_TRUE(logged("ERROR", "Cannot load texture (not automatic settings) " + file.name));
        // The damaged file's name stays free, so a later request tries the file again instead of
        // finding the fallback under it.
        EXPECT_EQ(manager().findTexture(file.name).get(), nullptr);
    }
}

TEST_F(TextureManagerTest, ATextureObjectThatCannotBeHadIsLogged)
{
    // The texture object is the first allocation after the lookup of its name.
    velmet_test::failAllocations(0, 0);
    // This lookup runs only to be counted. A request starts with the same lookup, so letting that
    // many allocations pass makes the next one fail: if the lookup took 2, the third fails, which
    // is the texture object.
    manager().findTexture("wall.dds");
    const long lookup = velmet_test::countedAllocations();
    {
        const velmet_test::ScopedAllocationFailure failure(lookup);
        EXPECT_EQ(manager().getTexture("wall.dds", {}, true).get(), nullptr);
    }
    EXPECT_TRUE(logged("ERROR", "Cannot create texture wall.dds: out of memory"));
    // The failed request leaves no entry behind.
    EXPECT_EQ(manager().findTexture("wall.dds").get(), nullptr);
}

TEST_F(TextureManagerTest, IdsContinueAfterClear)
{
    // No such files exist in the folder; a request that does not load registers the name without
    // needing one.
    EXPECT_EQ(manager().getTexture("a.dds", {}, false)->getId(), 1u);
    EXPECT_EQ(manager().getTexture("b.dds", {}, false)->getId(), 2u);
    manager().clear();
    EXPECT_EQ(manager().getTexture("a.dds", {}, false)->getId(), 3u);
}

// The dump written into a file and read back.
std::string dumpText(const TempFolder& folder)
{
    {
        // The writer is closed at the end of this scope, so the text is complete in the file
        // before it is read.
        core::FileWriter out(folder.host("tex.txt").c_str(), false);
        CTexture::dumpAll(&out);
    }
    return folder.read("tex.txt");
}

// Memory is summed in bytes and cut to whole kilobytes only when printed. The wall takes 64 * 64 *
// 4 = 16384 bytes, times 1.3 for its mip levels 21299, shown as 20k; the target takes 4096; the
// sky takes 128 bytes for each of 6 faces, 768, shown as 0k. Together that is 26163 bytes, or 25k,
// one more than the printed sizes add up to.
TEST_F(TextureManagerTest, DumpListsLoadedTexturesLargestFirst)
{
    // The smallest texture is requested first, so the expected order cannot come from the order of
    // registration.
    manager().getTexture("sky.dds", {}, true);
    manager().getTexture("wall.dds", {}, true);
    manager().getTexture("target", SharedPtr<CTexture>(new CTexture(32, 32, FMT_RGBA, D3DUSAGE_RENDERTARGET, 0)),
                         true);
    // Registered but not loaded, so it must appear neither in the list nor in the totals.
    manager().getTexture("later.dds", {}, false);
    EXPECT_EQ(dumpText(textures.folder()), "**Textures state dump**\n"
                                           "\nTexture: wall.dds\nsize\t= 64 * 64\nmemory\t= 20k\nformat\t= A8R8G8B8\n"
                                           "mips\t= 7\n"
                                           "\nTexture: target\nsize\t= 32 * 32\nmemory\t= 4k\nformat\t= A8R8G8B8\n"
                                           "mips\t= 1\n"
                                           "\nTexture: sky.dds\nsize\t= 16 * 16\nmemory\t= 0k\nformat\t= DXT1\n"
                                           "mips\t= 1\n"
                                           "\n** General stats **\n2D textures: 1\nCube maps: 1\nVolume textures: 0\n"
                                           "Render targets: 1\nMemory used: 25k\n");
}

TEST_F(TextureManagerTest, DumpWithoutTexturesOrManagerWritesZeroTotals)
{
    const std::string empty = "**Textures state dump**\n\n** General stats **\n2D textures: 0\nCube maps: 0\n"
                              "Volume textures: 0\nRender targets: 0\nMemory used: 0k\n";
    // A registered texture that is not loaded adds nothing, so the dump equals the one written
    // without a manager.
    manager().getTexture("later.dds", {}, false);
    EXPECT_EQ(dumpText(textures.folder()), empty);
    Render::destroyTextureManager();
    EXPECT_EQ(dumpText(textures.folder()), empty);
}

} // namespace
