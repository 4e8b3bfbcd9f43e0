#include "tests/attr/attr_files_fixture.h"
#include "tests/attr/attr_test_support.h"
#include "tests/platform/win32/file_size_limit.h"
#include "tests/vfs/memory_archive.h"

#include "vfs/vfs_manager.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

using attr_test::valueOf;
using Attr::AttributePtr;

// A document whose top object holds one integer named by what the file is.
std::string documentNamed(const std::string& which)
{
    return document("<integer name=\"" + which + "\" value=\"1\" />");
}

// The name of the one child of a loaded tree: which file was read.
std::string whichFile(const AttributePtr& tree)
{
    // "none" stands for a failed load and "?" for a tree without exactly one child, so neither can
    // pass for an expected file name.
    if (!tree)
        return "none";
    const auto names = attr_test::childNames(tree);
    return names.size() == 1 ? names.front() : "?";
}

using LoadTest = AttrFilesTest;

TEST_F(LoadTest, ThePathComesBeforeItsGzVariant)
{
    write("game.xml", documentNamed("plain"));
    writeGzip("game.xml.gz", documentNamed("gz"));
    EXPECT_EQ(whichFile(load("game.xml")), "plain");
    EXPECT_EQ(whichFile(load("game.xml.gz")), "gz");
    // With the plain file gone, the same request falls through to "game.xml.gz".
    std::filesystem::remove(folder.host("game.xml"));
    EXPECT_EQ(whichFile(load("game.xml")), "gz");
}

TEST_F(LoadTest, GzipFilesAreReadTransparentlyUnderAnyName)
{
    writeGzip("packed.xml", documentNamed("packed"));
    EXPECT_EQ(whichFile(load("packed.xml")), "packed");
}

TEST_F(LoadTest, TheExtensionListReplacesTheExtensionInOrder)
{
    write("cfg/game.txt", documentNamed("txt"));
    // Neither "game.dat", "game.dat.gz" nor "game.xml" exists yet, so the second extension
    // decides.
    EXPECT_EQ(whichFile(load("cfg/game.dat", "xml, txt")), "txt");
    EXPECT_EQ(whichFile(load("cfg/game.dat", "")), "none");
    write("cfg/game.xml", documentNamed("xml"));
    // Both candidates exist now, and "xml" wins because it stands first in the list.
    EXPECT_EQ(whichFile(load("cfg/game.dat", "xml, txt")), "xml");
    // Commas, tabs, newlines and spaces all separate extensions, and empty entries are skipped.
    EXPECT_EQ(whichFile(load("cfg/game.dat", ",\t\n txt ,xml")), "txt");
    EXPECT_EQ(whichFile(load("cfg/game.dat", "ini cfg")), "none");
    // The path itself and its ".gz" come first.
    write("cfg/game.dat", documentNamed("dat"));
    EXPECT_EQ(whichFile(load("cfg/game.dat", "xml")), "dat");
}

TEST_F(LoadTest, ACandidateIsCutTo511Bytes)
{
    // Folders of 100 bytes each until the path of the file is exactly 511 bytes long.
    std::string relative;
    // A folder adds 100 bytes. Stopping once fewer than 102 bytes are left keeps at least one byte
    // for the file name below.
    while (path(relative).size() + 101 < 511)
        relative += std::string(99, 'd') + "/";
    relative += std::string(511 - path(relative).size(), 'f');
    ASSERT_EQ(path(relative).size(), 511u);
    write(relative, documentNamed("cut"));
    // The request is 511 + 89 = 600 bytes long. No file has that name, so the load succeeds only
    // if the path is cut back to the 511 bytes written above.
    const std::string longPath = path(relative) + std::string(89, 'x');
    EXPECT_EQ(whichFile(Attr::loadAttributes(longPath.c_str(), "")), "cut");
}

// A file that exists and gives no tree says why; a missing one gives no reason.
TEST_F(LoadTest, UnreadableFilesGiveNoTreeAndSayWhy)
{
    const std::string whole = document("<integer name=\"Width\" value=\"1024\" />\n<integer name=\"Height\" />");
    // The byte order mark comes first, and each character becomes two bytes. The byte string gets
    // an explicit length because it contains zero bytes.
    std::u16string wide = u"\xFEFF" + std::u16string(whole.begin(), whole.end());
    std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);

    write("empty.xml", "");
    // The closing tags take 16 bytes, so cutting 20 also removes the end of the second integer and
    // leaves its name attribute open. The expected column 10 is where that attribute starts.
    write("cut.xml", whole.substr(0, whole.size() - 20));
    write("utf16.xml", utf16);
    write("no_object.xml", "<?xml version=\"1.0\" ?><root><integer name=\"Width\" value=\"1\" /></root>");
    std::filesystem::create_directories(folder.host("folder.xml"));
    writeGzip("damaged.xml", documentNamed("damaged") + std::string(2000, 'x'));
    std::string bytes = read("damaged.xml");
    // Damage starts at byte 20, behind the 10-byte gzip header, and stops before the 8-byte
    // trailer. The file is thus still recognized as gzip and fails while being decompressed.
    for (std::size_t i = 20; i < bytes.size() - 10; i += 7)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    write("damaged.xml", bytes);
    writeGzip("truncated.xml", documentNamed("truncated"));
    bytes = read("truncated.xml");
    // Half of the stored bytes keep the gzip header but lose the end of the stream.
    write("truncated.xml", bytes.substr(0, bytes.size() / 2));

    const struct {
        const char* file;
        // The beginning of the expected reason; the rest may vary, as with the read errors.
        const char* reason;
    } cases[] = {
        {"missing.xml", ""},
        {"empty.xml", "Error document empty."},
        {"cut.xml", "line 2, column 10: Error parsing Element."},
        {"utf16.xml", "it is UTF-16 text; it must be saved as UTF-8"},
        {"no_object.xml", "the document holds no attribute object"},
        {"folder.xml", "it is a folder, not a file"},
        {"damaged.xml", "it cannot be read: "},
        {"truncated.xml", "it cannot be read: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A preset text shows whether the load wrote a reason: a missing file must empty it, not
        // just leave it alone.
        std::string whyNot = "unset";
        EXPECT_FALSE(Attr::loadAttributes(path(c.file).c_str(), "", &whyNot));
        EXPECT_THAT(whyNot, testing::StartsWith(c.reason));
        // Each string starts with "", so the prefix check above proves nothing for the missing
        // file. This one demands an empty reason there and a non-empty one elsewhere.
        EXPECT_EQ(whyNot.empty(), std::string_view(c.reason).empty());
    }
    EXPECT_FALSE(Attr::loadAttributes("", ""));
    std::string whyNot = "unset";
    write("whole.xml", whole);
    EXPECT_TRUE(Attr::loadAttributes(path("whole.xml").c_str(), "", &whyNot));
    // A successful load leaves the caller's string untouched.
    EXPECT_EQ(whyNot, "unset");
}

// The archives are shared by the whole process, so each test empties them when it ends. The
// fixture is destroyed after the test body, hence after the manager declared there.
class ResourceLoadTest : public AttrFilesTest {
protected:
    ~ResourceLoadTest() override { memory_archive::archives().clear(); }
};

TEST_F(ResourceLoadTest, ResPathsAreReadThroughTheVirtualFileSystemOnly)
{
    const CurrentDirectoryGuard keepDirectory;
    // From this directory "data/user.xml" names a real file, so a load that fell back to the disk
    // would succeed and be noticed.
    std::filesystem::current_path(folder.path());
    write("data/user.xml", documentNamed("disk"));
    EXPECT_FALSE(Attr::loadAttributes("res://data/user.xml", ""));

    VFS::VFSManager manager;
    // A manager without a mounted archive finds nothing either.
    EXPECT_FALSE(Attr::loadAttributes("res://data/user.xml", ""));

    manager.registerType(memory_archive::type("memory", ""));
    memory_archive::archives()["pack"] = {{"data/user.xml", documentNamed("vfs")},
                                          {"data/packed.xml", read("data/user.xml")}};
    ASSERT_TRUE(manager.mount("memory", "pack"));
    EXPECT_EQ(whichFile(Attr::loadAttributes("res://data/user.xml", "")), "vfs");
    // A bare file name in another case still finds "data/user.xml".
    EXPECT_EQ(whichFile(Attr::loadAttributes("res://USER.XML", "")), "vfs");
    // The extension list is not applied to resource paths: "data/user.xml" is mounted, yet it is
    // not tried.
    EXPECT_FALSE(Attr::loadAttributes("res://data/user", "xml"));
    // The prefix itself is case-sensitive, unlike the file name behind it.
    EXPECT_FALSE(Attr::loadAttributes("RES://data/user.xml", ""));
}

TEST_F(ResourceLoadTest, ResourcesAreNeitherDecompressedNorEmpty)
{
    writeGzip("packed.xml", documentNamed("packed"));
    VFS::VFSManager manager;
    manager.registerType(memory_archive::type("memory", ""));
    // The archive gets the raw gzip bytes, which would load if they were read from disk.
    memory_archive::archives()["pack"] = {{"packed.xml", read("packed.xml")}, {"empty.xml", ""}};
    ASSERT_TRUE(manager.mount("memory", "pack"));
    EXPECT_FALSE(Attr::loadAttributes("res://packed.xml", ""));
    EXPECT_FALSE(Attr::loadAttributes("res://empty.xml", ""));
}

// A "res://" load that gives no tree says why, a file the virtual file system lacks included.
TEST_F(ResourceLoadTest, FailedResourceLoadsSayWhy)
{
    // The checks inside use EXPECT, because a failing ASSERT returns without a value and cannot
    // stand in a lambda that returns a string.
    const auto whyNotLoaded = [](const char* path) {
        std::string whyNot = "unset";
        EXPECT_FALSE(Attr::loadAttributes(path, "", &whyNot)) << path;
        return whyNot;
    };
    EXPECT_EQ(whyNotLoaded("res://user.xml"), "no archive with files is mounted");
    VFS::VFSManager manager;
    // An existing manager with nothing mounted gives the same reason as no manager at all.
    EXPECT_EQ(whyNotLoaded("res://user.xml"), "no archive with files is mounted");

    manager.registerType(memory_archive::type("memory", ""));
    memory_archive::archives()["pack"] = {
        {"user.xml", documentNamed("vfs")},
        {"empty.xml", ""},
        {"no_object.xml", "<?xml version=\"1.0\" ?><root></root>"},
        {"cut.xml", documentNamed("cut").substr(0, 60)},
    };
    ASSERT_TRUE(manager.mount("memory", "pack"));
    EXPECT_EQ(whyNotLoaded("res://missing.xml"), "the mounted archives hold no such file");
    EXPECT_EQ(whyNotLoaded("res://empty.xml"), "Error document empty.");
    EXPECT_EQ(whyNotLoaded("res://no_object.xml"), "the document holds no attribute object");
    EXPECT_THAT(whyNotLoaded("res://cut.xml"), testing::StartsWith("line 1, column "));

    std::string whyNot = "unset";
    EXPECT_EQ(whichFile(Attr::loadAttributes("res://user.xml", "", &whyNot)), "vfs");
    EXPECT_EQ(whyNot, "unset");
}

// A small tree with a number and a string. The string's accented letters are written as character
// references, so saves also have to carry non-ASCII text.
AttributePtr sampleTree()
{
    return Attr::parseAttributes(
        document("<integer name=\"Width\" value=\"1024\" /><string name=\"Name\" value=\"&#xE9;t&#xE9;\" />").c_str());
}

using SaveTest = AttrFilesTest;

TEST_F(SaveTest, CompressedSavesHoldTheCompactTextAndAZeroByte)
{
    const AttributePtr tree = sampleTree();
    // Both flags are set: compression wins over formatting, and the text is the compact one.
    ASSERT_TRUE(Attr::saveAttributes(path("save.xml").c_str(), tree, true, true));
    EXPECT_EQ(readGzip("save.xml"), compactText(tree) + '\0');
    // gzread passes an uncompressed file through unchanged, so the check above would also hold for
    // plain text. Differing raw bytes prove that the file is compressed.
    EXPECT_NE(read("save.xml"), readGzip("save.xml"));
    const AttributePtr loaded = load("save.xml");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(compactText(loaded), compactText(tree));
}

TEST_F(SaveTest, EveryModeRoundTripsAndLeavesNoTemporaryFile)
{
    const AttributePtr tree = sampleTree();
    // The flags are compress and formatted. Both together are covered by the test above.
    for (const auto& [compress, formatted] : {std::pair{true, false}, {false, true}, {false, false}}) {
        // An existing file makes the save replace something instead of creating it.
        write("save.xml", "old");
        ASSERT_TRUE(Attr::saveAttributes(path("save.xml").c_str(), tree, compress, formatted));
        EXPECT_EQ(compactText(load("save.xml")), compactText(tree));
        // One entry in the folder means the save itself and nothing beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

// Files are read into a buffer sized by what is stored on disk: a plain file
// fills it exactly, and a compressed text many times its stored size must
// still be read whole.
TEST_F(SaveTest, LargeTreesRoundTripInEveryMode)
{
    std::string children;
    // About 190 KB of repetitive input, which compresses to a small fraction of that.
    for (int i = 0; i < 5000; ++i)
        children += "<integer name=\"Key" + std::to_string(i) + "\" value=\"" + std::to_string(i) + "\" />";
    const AttributePtr tree = Attr::parseAttributes(document(children).c_str());
    ASSERT_TRUE(tree);
    for (const auto& [compress, formatted] : {std::pair{true, false}, {false, true}, {false, false}}) {
        ASSERT_TRUE(Attr::saveAttributes(path("large.xml").c_str(), tree, compress, formatted));
        EXPECT_EQ(compactText(load("large.xml")), compactText(tree));
    }
}

TEST_F(SaveTest, ASaveIntoAMissingOrVanishedFolderFailsAndCreatesNothing)
{
    for (const auto& [compress, formatted] : {std::pair{true, false}, {false, true}, {false, false}}) {
        EXPECT_FALSE(Attr::saveAttributes(path("missing/save.xml").c_str(), sampleTree(), compress, formatted));
        EXPECT_FALSE(exists("missing"));
    }
    write("gone/save.xml", "old");
    // The path is made while the folder still exists, so the save gets a path that was valid a
    // moment before.
    const std::string target = path("gone/save.xml");
    std::filesystem::remove_all(folder.host("gone"));
    EXPECT_FALSE(Attr::saveAttributes(target.c_str(), sampleTree(), false, true));
    EXPECT_FALSE(exists("gone"));
}

TEST_F(SaveTest, ANullTreeIsNotSavedAndTheFileIsKept)
{
    write("save.xml", "old");
    // The null tree has to be refused before the target is touched, or "old" would be lost.
    EXPECT_FALSE(Attr::saveAttributes(path("save.xml").c_str(), AttributePtr(), false, true));
    EXPECT_EQ(read("save.xml"), "old");
}

TEST_F(SaveTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    write("locked/save.xml", "old");
    // Only the folder loses its write permission. The file stays writable, but no file can be
    // created beside it or renamed over it.
    std::filesystem::permissions(folder.host("locked"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(Attr::saveAttributes(path("locked/save.xml").c_str(), sampleTree(), false, true));
    // Permission comes back even if the save wrongly succeeded, since EXPECT does not leave the
    // test. Without it the folder's entries could not be deleted.
    std::filesystem::permissions(folder.host("locked"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(read("locked/save.xml"), "old");
}

// A save leaves the file as the player protected it: the replaced file keeps its permission bits, a
// settings file that is a link stays one and its target takes the text, a file without write
// permission is not replaced, whoever saves (the superuser too), and no temporary file is left.
TEST_F(SaveTest, ASaveKeepsPermissionsAndLinksAndLeavesReadOnlyFilesAlone)
{
    namespace fs = std::filesystem;
    const std::string saved = "settings/save.xml";
    const std::string elsewhere = "elsewhere/save.xml";
    const struct {
        const char* name;
        // The settings file is a link to the file in another folder, else that file itself.
        bool link;
        // The file's mode; none when it does not exist.
        std::optional<fs::perms> mode;
        // Whether the save must succeed. If not, the target has to keep "old".
        bool written;
        // Why not, when it is not.
        int error;
    } cases[] = {
        {"a plain file", false, fs::perms(0644), true, 0},
        {"a file of mode 640", false, fs::perms(0640), true, 0},
        {"a file without any write bit", false, fs::perms(0444), false, EACCES},
        {"a link to a file in another folder", true, fs::perms(0640), true, 0},
        {"a link to a read-only file", true, fs::perms(0444), false, EACCES},
        {"a dangling link: its target is made", true, std::nullopt, true, 0},
    };
    const AttributePtr tree = sampleTree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty folders. A read-only file does not hinder this, as deleting
        // depends on the folder's permission, and a link is removed without following it.
        fs::remove_all(folder.path() / "settings");
        fs::remove_all(folder.path() / "elsewhere");
        folder.makeFolder("settings");
        folder.makeFolder("elsewhere");
        // The file that must hold the text in the end, seen past the link.
        const std::string target = c.link ? elsewhere : saved;
        // A relative link is resolved from its own folder, so "../" leads from "settings" to
        // "elsewhere".
        if (c.link)
            fs::create_symlink("../" + elsewhere, folder.path() / saved);
        // Without a mode no target is written, which leaves the link dangling.
        if (c.mode) {
            write(target, "old");
            // The mode is set after writing, because a 0444 file would refuse "old", and
            // explicitly, so the process's umask has no say in it.
            fs::permissions(folder.path() / target, *c.mode);
        }
        // Cleared so that an EACCES left by an earlier case cannot pass for this one's.
        errno = 0;
        EXPECT_EQ(Attr::saveAttributes(path(saved).c_str(), tree, false, true), c.written);
        // errno counts only after a failure; a successful save may leave any value in it.
        EXPECT_EQ(c.written ? 0 : errno, c.error);
        EXPECT_EQ(c.written ? compactText(load(target)) : read(target), c.written ? compactText(tree) : "old");
        // A target newly made through the dangling link has no earlier mode to compare with.
        if (c.mode) {
            EXPECT_EQ(fs::status(folder.path() / target).permissions(), *c.mode);
        }
        EXPECT_EQ(fs::is_symlink(folder.path() / saved), c.link);
        // A temporary file could lie beside the link or beside its target, so both places are
        // checked.
        EXPECT_FALSE(exists(saved + ".tmp"));
        EXPECT_FALSE(exists(elsewhere + ".tmp"));
    }
}

TEST_F(SaveTest, ASaveThatFailsHalfWayKeepsTheOldFileWhole)
{
    // A tree much larger than the limit, with values that compress badly.
    std::string children;
    // The largest value is 1999 * 7919 = 15830081, well within an int. The varied digits keep the
    // compressed text above the limit too.
    for (int i = 0; i < 2000; ++i)
        children += "<integer name=\"k" + std::to_string(i) + "\" value=\"" + std::to_string(i * 7919) + "\" />";
    const AttributePtr big = Attr::parseAttributes(document(children).c_str());
    ASSERT_TRUE(big);
    const std::string old = document("<integer name=\"old\" value=\"1\" />");
    for (const auto& [compress, formatted] : {std::pair{true, false}, {false, true}, {false, false}}) {
        write("save.xml", old);
        // Declared outside the block so that the result outlives the limit, which covers the save
        // alone and not the checks or the next round's write.
        bool saved;
        {
            const FileSizeLimit limit(4096);
            saved = Attr::saveAttributes(path("save.xml").c_str(), big, compress, formatted);
        }
        EXPECT_FALSE(saved);
        // The old document is far below 4096 bytes, so a shortened or mixed text would show here.
        EXPECT_EQ(read("save.xml"), old);
        // The partly written temporary file must be gone as well.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

} // namespace
