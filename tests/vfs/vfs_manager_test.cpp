/*
 * Tests the manager's lookups, mounting and listing with archives held in memory. Most tests use a
 * fixture that owns a manager, fills the shared archive table and mounts from it, then asks
 * through the static functions, which work on the current instance. Files are found through an
 * index by bare name and one by path, and the flags passed choose between them. Since the instance
 * and the table are global, each test has to leave both empty for the next.
 */
#include "vfs/vfs_manager.h"

#include "tests/vfs/memory_archive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using memory_archive::archives;
using VFS::FileRef;
using VFS::VFSManager;

class VFSManagerTest : public ::testing::Test {
protected:
    VFSManagerTest() { manager.registerType(memory_archive::type("memory", "")); }
    // The table outlives the fixture, so entries left here would show up in later tests.
    ~VFSManagerTest() override { archives().clear(); }

    // Creates an archive at path holding files with the given paths; each
    // file's content is its archive's path, so tests can tell them apart.
    void makeArchive(const std::string& path, std::initializer_list<std::string> files)
    {
        for (const std::string& file : files)
            archives()[path].push_back({file, path});
    }

    void mountArchive(const std::string& path, std::initializer_list<std::string> files)
    {
        makeArchive(path, files);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(manager.mount("memory", path));
    }

    static std::string contentOf(const FileRef& file)
    {
        // Length 0 is accepted here and gives the start of the content. An in-memory file without
        // content would give null, so this is for files that hold something.
        const char* data = static_cast<const char*>(file->getData(0, 0));
        return std::string(data, file->getSize());
    }

    VFSManager manager;
};

TEST(VFSManagerInstance, TheLatestManagerIsTheInstanceUntilAnyIsDestroyed)
{
    EXPECT_EQ(VFSManager::getInstance(), nullptr);
    VFSManager first;
    EXPECT_EQ(VFSManager::getInstance(), &first);
    {
        VFSManager second;
        EXPECT_EQ(VFSManager::getInstance(), &second);
    }
    // Destroying the second manager does not bring back the first, although that one is still
    // alive.
    EXPECT_EQ(VFSManager::getInstance(), nullptr);
}

TEST_F(VFSManagerTest, FindsFilesByBareNameAndByPathWithoutRegardToCase)
{
    mountArchive("one", {"Data\\Tex\\Stone.DDS", "Data\\shaders.cache"});
    const FileRef& byName = VFSManager::getFile("stone.dds", VFSManager::kByNameOrPath);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->path, "Data\\Tex\\Stone.DDS");
    EXPECT_EQ(byName->name, "Stone.DDS");
    // Equality here means the same file object, reached once through its name and once through its
    // path.
    EXPECT_EQ(VFSManager::getFile("DATA\\TEX\\STONE.DDS", VFSManager::kByNameOrPath), byName);

    // A name holding a separator is no bare name: the path index answers.
    EXPECT_TRUE(VFSManager::getFile("data\\shaders.cache", VFSManager::kByNameOrPath));
    EXPECT_FALSE(VFSManager::getFile("data\\shaders.cache", VFSManager::kByName));
    // With no flag set, neither index is asked.
    EXPECT_FALSE(VFSManager::getFile("shaders.cache", 0));
    // Separators are not folded.
    EXPECT_FALSE(VFSManager::getFile("data/shaders.cache", VFSManager::kByNameOrPath));
}

TEST_F(VFSManagerTest, AFileWithAPathAlreadyListedIsDropped)
{
    mountArchive("first", {"Data\\a.txt"});
    mountArchive("second", {"Data\\a.txt"});
    // getLastFile would give the second archive's file if it had been linked behind the first, so
    // "first" shows that it was dropped.
    EXPECT_EQ(contentOf(VFSManager::getLastFile("a.txt", VFSManager::kByNameOrPath)), "first");
    EXPECT_EQ(contentOf(VFSManager::getLastFile("data\\a.txt", VFSManager::kByPath)), "first");
}

TEST_F(VFSManagerTest, PathsDifferingInCaseAreBothListedAndLinkedInOrder)
{
    // The two paths differ as bytes, so neither is dropped, yet they fold to one key in both
    // indexes. Files under one key form a chain through next, in the order they were listed.
    mountArchive("one", {"Data\\A.TXT", "Data\\a.txt"});
    const FileRef& first = VFSManager::getFile("a.txt", VFSManager::kByNameOrPath);
    const FileRef& last = VFSManager::getLastFile("a.txt", VFSManager::kByNameOrPath);
    EXPECT_EQ(first->path, "Data\\A.TXT");
    EXPECT_EQ(last->path, "Data\\a.txt");
    EXPECT_EQ(first->next, last.get());
    EXPECT_EQ(last->next, nullptr);
    EXPECT_EQ(VFSManager::getLastFile("data\\a.txt", VFSManager::kByPath), last);

    // The null element marks what the list held before the call. Afterwards there are three
    // elements, the two matches in front and the null one last, so getFiles keeps what is there.
    std::list<FileRef> out{FileRef()};
    ASSERT_TRUE(VFSManager::getFiles("A.txt", out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.front(), first);
    EXPECT_FALSE(out.back());
    // getFiles goes by bare name only, so a path finds nothing.
    EXPECT_FALSE(VFSManager::getFiles("data\\a.txt", out));
}

TEST_F(VFSManagerTest, BytesAbove127AreMatchedExactly)
{
    // Only ASCII letters are folded: \xC4 and \xE4 are the two cases of one letter in Latin-1 but
    // count as different bytes.
    mountArchive("one", {"\xC4nd.txt"});
    EXPECT_TRUE(VFSManager::getFile("\xC4ND.TXT", VFSManager::kByNameOrPath));
    EXPECT_FALSE(VFSManager::getFile("\xE4nd.txt", VFSManager::kByNameOrPath));
}

TEST_F(VFSManagerTest, MountRefusesKnownPathsAndUnknownTypes)
{
    manager.registerType(memory_archive::type("other", ""));
    mountArchive("one", {"a.txt"});
    EXPECT_FALSE(manager.mount("memory", "one"));
    // The path alone decides: another registered type cannot mount it a second time.
    EXPECT_FALSE(manager.mount("other", "one"));
    makeArchive("two", {"b.txt"});
    // "two" is in the table, so it is the type name that makes this fail; for "missing" it is the
    // path.
    EXPECT_FALSE(manager.mount("nosuchtype", "two"));
    EXPECT_FALSE(manager.mount("memory", "missing"));
    // A refused mount leaves neither files nor an archive behind.
    EXPECT_FALSE(VFSManager::getFile("b.txt", VFSManager::kByNameOrPath));
    EXPECT_FALSE(VFSManager::getArchive("two"));
    EXPECT_TRUE(VFSManager::getArchive("one"));
}

TEST(VFSManagerTypes, MountAutoTakesTheFirstTypeInNameOrderThatOpens)
{
    VFSManager fresh;
    // Registered against name order, so that beta being asked first cannot come from the order of
    // registration.
    fresh.registerType(memory_archive::type("zeta", ""));
    fresh.registerType(memory_archive::type("beta", "b-"));
    archives()["b-archive"] = {{"x.txt", ""}};
    archives()["plain"] = {{"y.txt", ""}};
    EXPECT_TRUE(fresh.mountAuto("b-archive"));
    EXPECT_EQ(memory_archive::lastOpenedBy(), "beta");
    // beta is asked first here too but refuses, as "plain" does not start with "b-"; the search
    // then goes on to zeta.
    EXPECT_TRUE(fresh.mountAuto("plain"));
    EXPECT_EQ(memory_archive::lastOpenedBy(), "zeta");
    EXPECT_FALSE(fresh.mountAuto("nothing"));
    EXPECT_TRUE(VFSManager::getFile("y.txt", VFSManager::kByNameOrPath));
    // This test has no fixture to empty the table for it.
    archives().clear();
}

TEST_F(VFSManagerTest, ASecondTypeOfTheSameNameReplacesTheFirst)
{
    // type() keeps one object per name and prefix, so this is a different object under the same
    // name. The mount below fails because "plain" does not start with "only-", which shows that
    // the earlier type is gone.
    manager.registerType(memory_archive::type("memory", "only-"));
    makeArchive("plain", {"a.txt"});
    EXPECT_FALSE(manager.mount("memory", "plain"));
}

TEST_F(VFSManagerTest, RefreshAddsNewFilesOfAMountedArchiveOnly)
{
    EXPECT_FALSE(VFSManager::refreshArchive("one"));
    mountArchive("one", {"a.txt"});
    // Changes the archive behind the manager's back; the new file stays unknown until a refresh.
    archives()["one"].push_back({"b.txt", "one"});
    EXPECT_FALSE(VFSManager::getFile("b.txt", VFSManager::kByNameOrPath));
    // Archive paths are compared with case, unlike file names.
    EXPECT_FALSE(VFSManager::refreshArchive("ONE"));
    EXPECT_TRUE(VFSManager::refreshArchive("one"));
    EXPECT_TRUE(VFSManager::getFile("b.txt", VFSManager::kByNameOrPath));

    std::list<FileRef> listed;
    ASSERT_TRUE(VFSManager::getFiles("a.txt", listed));
    // The refresh lists a.txt again, but its path is already known, so it is not added twice.
    EXPECT_EQ(listed.size(), 1u);
}

TEST_F(VFSManagerTest, ExtensionQueriesTakeTheLastFileOfEveryKey)
{
    mountArchive("one", {"Data\\stone.dds", "Data\\wood.DDS", "Data\\notes", "Data\\readme.txt"});
    mountArchive("two", {"Other\\stone.dds"});

    std::list<FileRef> dds{FileRef()};
    // Two bare names end in .dds, stone.dds and wood.dds, and the later archive supplies the
    // first. The null element is neither at the front nor at the back afterwards: unlike getFiles,
    // this call replaces the list's contents.
    ASSERT_EQ(VFSManager::getFilesByExtension(".dds", dds, VFSManager::kByNameOrPath), 2u);
    EXPECT_EQ(dds.front()->path, "Other\\stone.dds");
    EXPECT_EQ(dds.back()->path, "Data\\wood.DDS");
    // By path the two stone.dds files have separate keys, which makes three.
    EXPECT_EQ(VFSManager::getFilesByExtension(".dds", dds, VFSManager::kByPath), 3u);
    EXPECT_EQ(VFSManager::getFilesByExtension(".dds", dds, 0), 0u);

    std::map<std::string, std::list<FileRef>> groups;
    // The groups are .dds, .txt and one for the file without an extension.
    ASSERT_EQ(VFSManager::groupByExtension(groups, VFSManager::kByNameOrPath), 3u);
    EXPECT_EQ(groups[".dds"].size(), 2u);
    EXPECT_EQ(groups[""].front()->path, "Data\\notes");
    EXPECT_EQ(groups[".txt"].size(), 1u);
}

TEST_F(VFSManagerTest, GetAllFilesTakesTheFirstFileOfEveryBareName)
{
    mountArchive("one", {"Data\\a.txt", "Other\\a.txt", "Data\\B.txt"});
    // The entry "keep" survives, so getAllFiles adds to the map it is given.
    std::map<std::string, FileRef> all{{"keep", FileRef()}};
    VFSManager::getAllFiles(all);
    std::vector<std::string> paths;
    for (const auto& [path, file] : all)
        paths.push_back(path);
    // The map is keyed by full path in byte order, with capital B before a. Other\a.txt is absent
    // because Data\a.txt came first under the same bare name.
    EXPECT_EQ(paths, (std::vector<std::string>{"Data\\B.txt", "Data\\a.txt", "keep"}));
    EXPECT_EQ(VFSManager::getFileMap(VFSManager::kByNameOrPath)->size(), 2u);
    EXPECT_EQ(VFSManager::getFileMap(VFSManager::kByPath)->size(), 3u);
    EXPECT_EQ(VFSManager::getFileMap(0), nullptr);
}

TEST_F(VFSManagerTest, ClearForgetsEverythingButTheTypes)
{
    mountArchive("one", {"a.txt"});
    VFSManager::clear();
    EXPECT_FALSE(VFSManager::getFile("a.txt", VFSManager::kByNameOrPath));
    EXPECT_FALSE(VFSManager::getArchive("one"));
    // Mounting again works only because the path was forgotten and the type was not.
    EXPECT_TRUE(manager.mount("memory", "one"));
    EXPECT_TRUE(VFSManager::getFile("a.txt", VFSManager::kByNameOrPath));
}

TEST(VFSManagerAbsent, LookupsFindNothing)
{
    // The checks below mean something only if no earlier test left a manager alive.
    ASSERT_EQ(VFSManager::getInstance(), nullptr);
    std::list<FileRef> files{FileRef()};
    std::map<std::string, std::list<FileRef>> groups{{"x", {}}};
    std::map<std::string, FileRef> all;
    EXPECT_FALSE(VFSManager::getFile("a.txt", VFSManager::kByNameOrPath));
    EXPECT_FALSE(VFSManager::getLastFile("a.txt", VFSManager::kByNameOrPath));
    EXPECT_FALSE(VFSManager::refreshArchive("one"));
    EXPECT_FALSE(VFSManager::getFiles("a.txt", files));
    EXPECT_FALSE(VFSManager::getArchive("one"));
    EXPECT_EQ(VFSManager::getFileMap(VFSManager::kByNameOrPath), nullptr);
    EXPECT_EQ(VFSManager::getFilesByExtension(".txt", files, VFSManager::kByNameOrPath), 0u);
    EXPECT_EQ(VFSManager::groupByExtension(groups, VFSManager::kByNameOrPath), 0u);
    VFSManager::getAllFiles(all);
    VFSManager::clear();
    // Without a manager the output containers stay as they were, even for the calls that otherwise
    // replace a list.
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_TRUE(all.empty());
}

TEST(VFSFile, NameIsWhatFollowsTheLastSeparator)
{
    EXPECT_EQ(VFS::File::computeName("Data\\tex\\stone.dds"), "stone.dds");
    // Both kinds of slash separate, even mixed in one path, and the last of either kind counts.
    EXPECT_EQ(VFS::File::computeName("a/b\\c.d/e.x"), "e.x");
    EXPECT_EQ(VFS::File::computeName("readme"), "readme");
    EXPECT_EQ(VFS::File::computeName("dir/"), "");
}

} // namespace
