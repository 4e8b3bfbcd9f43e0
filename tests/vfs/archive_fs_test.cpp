// Folder archives: what a mounted folder lists, how its files read, and the
// current directory left as it was.

#include "platform/alloc/velmet_test.h"
#include "platform/win32/current_directory.h"
#include "tests/vfs/archive_test_support.h"
#include "vfs/archive_fs.h"
#include "vfs/archive_yra1.h"
#include "vfs/archive_yra2.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

namespace {

using archive_test::contentOf;
using VFS::FileRef;
using VFS::VFSManager;

// A game folder with "Data" in it, made the current directory, so that the
// folder is mounted by the relative path the game uses.
class FolderArchive : public ::testing::Test {
protected:
    // empty.txt and sub/c.txt are there for the edge cases: a file without bytes and one a level
    // too deep to be listed. keepDirectory, a member, is constructed before the body changes the
    // directory.
    FolderArchive()
    {
        temp.write("Data/a.txt", "alpha");
        temp.write("Data/b.bin", "bravo!");
        temp.write("Data/empty.txt", "");
        temp.write("Data/sub/c.txt", "charlie");
        temp.makeFolder("Empty");
        std::filesystem::current_path(temp.path());
    }

    static std::string currentDirectory()
    {
        char buffer[4096];
        // On success the length leaves out the terminating zero, and 4096 bytes leave room for the
        // path of over 300 characters used below.
        const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
        return std::string(buffer, length);
    }

    TempFolder temp;
    CurrentDirectoryGuard keepDirectory;
    VFSManager manager;
};

TEST_F(FolderArchive, ListsTheFilesLyingDirectlyInTheFolder)
{
    ASSERT_TRUE(manager.mount("filesystem", "Data"));
    // A reference to the live index, so the later size check sees what the second mount did.
    const VFSManager::FileMap& paths = *VFSManager::getFileMap(VFSManager::kByPath);
    std::vector<std::string> listed;
    for (const auto& [key, files] : paths)
        listed.push_back(files.front()->path);
    EXPECT_EQ(listed, (std::vector<std::string>{"Data\\a.txt", "Data\\b.bin", "Data\\empty.txt"}));
    EXPECT_EQ(VFSManager::getFile("b.bin", VFSManager::kByNameOrPath)->getSize(), 6u);

    const FileRef empty = VFSManager::getFile("empty.txt", VFSManager::kByNameOrPath);
    EXPECT_EQ(empty->getSize(), 0u);
    // With no bytes to point at, even an empty range gives null.
    EXPECT_EQ(empty->getData(0, 0), nullptr);
    EXPECT_FALSE(VFSManager::getFile("c.txt", VFSManager::kByNameOrPath));

    // An empty folder mounts, yet adds nothing to the three files.
    ASSERT_TRUE(manager.mount("filesystem", "Empty"));
    EXPECT_EQ(paths.size(), 3u);
}

TEST_F(FolderArchive, OpensOnlyFolders)
{
    VFS::ArchiveFS archive;
    EXPECT_FALSE(archive.open("Data\\a.txt"));
    EXPECT_FALSE(archive.open("Missing"));
    EXPECT_TRUE(archive.open("Data"));
    EXPECT_TRUE(archive.open("data")) << "a folder copied from Windows is found without regard to case";
}

TEST_F(FolderArchive, AnArchiveThatCannotBeAllocatedIsNotMounted)
{
    {
        // The archive object is the mount's first allocation.
        velmet_test::ScopedAllocationFailure noMemory(0);
        // The failure ends with this block, so the same manager can mount below, which shows that
        // the failed try left nothing in the way.
        EXPECT_FALSE(manager.mount("filesystem", "Data"));
    }
    EXPECT_FALSE(VFSManager::getFile("a.txt", VFSManager::kByNameOrPath));
    EXPECT_TRUE(manager.mount("filesystem", "Data"));
}

TEST_F(FolderArchive, ReadsViewsOfTheFileOnDisk)
{
    ASSERT_TRUE(manager.mount("filesystem", "Data"));
    const FileRef file = VFSManager::getFile("data\\b.bin", VFSManager::kByNameOrPath);
    EXPECT_EQ(contentOf(*file), "bravo!");
    const void* whole = file->getData(0, 6);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::memcmp(whole, "bravo!", 6), 0);
    // Null comes back for a range starting at the end, even an empty one, and for 2 + 5 = 7, which
    // passes the 6 bytes.
    EXPECT_EQ(file->getData(6, 0), nullptr);
    EXPECT_EQ(file->getData(2, 5), nullptr);

    const void* second = file->getData(4, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::memcmp(second, "o!", 2), 0);
    EXPECT_EQ(file->getData(4, 2), second) << "the same range is served by the same view";

    // The file is released before it is rewritten. contentOf reads it first, which is why getSize
    // then gives the new 12.
    file->release();
    temp.write("Data/b.bin", "bravo, grown");
    EXPECT_EQ(contentOf(*file), "bravo, grown");
    EXPECT_EQ(file->getSize(), 12u);
}

TEST_F(FolderArchive, FileIdentityFollowsTheFileOnDiskWhileItsDataIsHeld)
{
    ASSERT_TRUE(manager.mount("filesystem", "Data"));
    const FileRef file = VFSManager::getFile("b.bin", VFSManager::kByNameOrPath);
    EXPECT_FALSE(file->identity()) << "not opened yet";
    // An empty range at offset 0 is enough to open the file, and identity answers from then until
    // release.
    ASSERT_NE(file->getData(0, 0), nullptr);
    const std::optional first = file->identity();
    ASSERT_TRUE(first);

    // Grown in place, it is the same file; renamed into its place, another one.
    file->release();
    EXPECT_FALSE(file->identity());
    temp.write("Data/b.bin", "bravo, grown");
    // Offset 6 was the end of the old content; it is readable now that the file has 12 bytes.
    ASSERT_NE(file->getData(6, 0), nullptr);
    EXPECT_EQ(file->identity(), first);
    file->release();
    // The replacement is written beside the old file, so both exist at once and cannot share an
    // identity. It has 6 bytes, which puts offset 6 at its end.
    temp.write("Data/new.bin", "bravo!");
    std::filesystem::rename(temp.path() / "Data/new.bin", temp.path() / "Data/b.bin");
    EXPECT_EQ(file->getData(6, 0), nullptr) << "the replacement is shorter";
    ASSERT_TRUE(file->identity()) << "the file is open all the same";
    EXPECT_NE(file->identity(), first);
    file->release();

    std::filesystem::remove(temp.path() / "Data/b.bin");
    EXPECT_EQ(file->getData(0, 0), nullptr);
    EXPECT_FALSE(file->identity()) << "a file that cannot be opened";
}

TEST_F(FolderArchive, OpensFilesByTheirOwnPath)
{
    VFS::ArchiveFS archive;
    // The archive is opened on another folder to show that openFile takes the path from the
    // current directory, not from the archive's folder.
    ASSERT_TRUE(archive.open("Empty"));
    const FileRef outside = archive.openFile("Data\\sub\\c.txt");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->path, "Data\\sub\\c.txt");
    EXPECT_EQ(contentOf(*outside), "charlie");
    EXPECT_FALSE(archive.openFile("Data"));
    EXPECT_FALSE(archive.openFile("Data\\missing.txt"));
    EXPECT_FALSE(VFSManager::getFile("c.txt", VFSManager::kByNameOrPath)) << "opened files are not indexed";
}

TEST_F(FolderArchive, RefreshFindsFilesAddedSinceTheMount)
{
    ASSERT_TRUE(manager.mount("filesystem", "Data"));
    temp.write("Data/shaders.cache", "cache");
    // The index dates from the mount, so the new file is unknown until the refresh.
    EXPECT_FALSE(VFSManager::getFile("data\\shaders.cache", VFSManager::kByNameOrPath));
    ASSERT_TRUE(VFSManager::refreshArchive("Data"));
    EXPECT_EQ(contentOf(*VFSManager::getFile("data\\shaders.cache", VFSManager::kByNameOrPath)), "cache");
}

TEST_F(FolderArchive, LeavesTheCurrentDirectoryAsItWas)
{
    // Deeper than the 260 characters of a classic path buffer.
    std::string deep = "Deep";
    // Each round adds a folder named after the length so far: Deep, 4 long, gains /folder4 and is
    // 12 long, then gains /folder12. Single names stay short while the relative path alone reaches
    // 300.
    while (deep.size() < 300)
        deep += "/folder" + std::to_string(deep.size());
    temp.makeFolder(deep);
    std::filesystem::current_path(temp.path() / deep);
    const std::string before = currentDirectory();
    ASSERT_GT(before.size(), 260u);

    // Data is not below the deep folder, so a relative path would miss it; an absolute one is
    // needed.
    const std::string data = win32::toDrivePath(temp.host("Data"));
    VFS::ArchiveFS archive;
    EXPECT_TRUE(archive.open(data));
    EXPECT_EQ(currentDirectory(), before);
    ASSERT_TRUE(manager.mount("filesystem", data));
    EXPECT_EQ(currentDirectory(), before);
    EXPECT_EQ(contentOf(*VFSManager::getFile("a.txt", VFSManager::kByNameOrPath)), "alpha");
}

TEST_F(FolderArchive, MountAutoTriesFoldersThenEachFormat)
{
    // Both real archives share one extension, so the choice of format cannot come from that; the
    // casts below show which class opened each.
    VFS::ArchiveYRA1::write("old.yra", archive_test::filesOf({{"one.txt", "1"}}), nullptr);
    VFS::ArchiveYRA2::write("new.yra", archive_test::filesOf({{"two.txt", "2"}}), nullptr);
    temp.write("junk.yra", "not an archive");

    ASSERT_TRUE(manager.mountAuto("Data"));
    ASSERT_TRUE(manager.mountAuto("old.yra"));
    ASSERT_TRUE(manager.mountAuto("new.yra"));
    EXPECT_FALSE(manager.mountAuto("junk.yra"));
    EXPECT_FALSE(manager.mountAuto("missing.yra"));
    EXPECT_NE(dynamic_cast<VFS::ArchiveFS*>(VFSManager::getArchive("Data").get()), nullptr);
    EXPECT_NE(dynamic_cast<VFS::ArchiveYRA1*>(VFSManager::getArchive("old.yra").get()), nullptr);
    EXPECT_NE(dynamic_cast<VFS::ArchiveYRA2*>(VFSManager::getArchive("new.yra").get()), nullptr);
    EXPECT_EQ(contentOf(*VFSManager::getFile("one.txt", VFSManager::kByNameOrPath)), "1");
    EXPECT_EQ(contentOf(*VFSManager::getFile("two.txt", VFSManager::kByNameOrPath)), "2");
}

} // namespace
