// Archives written by each writer and mounted again give every file back byte
// for byte, found by bare name and by path.

#include "tests/vfs/archive_test_support.h"
#include "vfs/archive_yra1.h"
#include "vfs/archive_yra2.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using archive_test::contentOf;
using archive_test::filesOf;
using VFS::FileRef;
using VFS::VFSManager;

// File views on Windows must begin at a multiple of this allocation granularity, so content longer
// than it makes reads cross such a boundary.
constexpr std::uint32_t kGranularity = 65536;

// The sequence of mt19937 is fixed by the standard, so the same size and seed give the same bytes
// again. Tests rely on this when they call it a second time instead of keeping the content.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// The text repeats after 97 lines, which leaves a compressing writer much to save. The last line
// is cut wherever the exact size falls.
std::string repetitiveText(std::size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "line " + std::to_string(line % 97) + " of a settings file\r\n";
    text.resize(size);
    return text;
}

// Every byte the names of both formats hold: NUL ends a stored name's text.
std::string everyNameByte()
{
    std::string name;
    // The counter is an int because an unsigned char would wrap to 0 before reaching 256 and the
    // loop would not end.
    for (int byte = 1; byte < 256; ++byte)
        name += static_cast<char>(byte);
    return name;
}

// Runs each test once per writer. The parameter is the descriptor of the archive type, and both
// the writing and the type's name come from it.
class YRARoundTrip : public ::testing::TestWithParam<VFS::ArchiveInterface*> {
protected:
    // Writes the files with the writer under test and mounts the archive.
    void writeAndMount(const std::map<std::string, std::string>& contents)
    {
        const std::string path = folder.path("archive");
        // build returns nothing, so a write that failed is first noticed when the mount below
        // fails.
        GetParam()->build(path, filesOf(contents), nullptr);
        ASSERT_TRUE(manager.mountAuto(path));
    }

    // Looks up every key by its path and compares path, size and bytes, then checks that nothing
    // else is indexed.
    void expectAllBack(const std::map<std::string, std::string>& contents)
    {
        for (const auto& [key, content] : contents) {
            const FileRef& file = VFSManager::getFile(key, VFSManager::kByPath);
            ASSERT_TRUE(file) << key;
            EXPECT_EQ(file->path, key);
            EXPECT_EQ(file->getSize(), content.size()) << key;
            // Compared inside EXPECT_TRUE so that a failure prints the key and not the contents,
            // which can be nearly 200 KB of binary.
            EXPECT_TRUE(contentOf(*file) == content) << key;
        }
        // The loop finds only missing or wrong files; the count also catches surplus ones.
        EXPECT_EQ(VFSManager::getFileMap(VFSManager::kByPath)->size(), contents.size());
    }

    // Declared before the manager and so destroyed after it: the manager goes while the folder
    // with its archive still exists.
    archive_test::ArchiveFolder folder;
    VFSManager manager;
};

TEST_P(YRARoundTrip, EmptyFilesEmptyNamesAndEveryNameByte)
{
    const std::map<std::string, std::string> contents = {
        {"", "a file without a name"},
        {"empty.bin", ""},
        {"Data\\Tex\\Stone.DDS", "stone"},
        {everyNameByte(), "every byte"},
    };
    writeAndMount(contents);
    expectAllBack(contents);

    // The stored path mixes upper and lower case. The bare name in lower case and the whole path
    // in upper case must both find it.
    EXPECT_EQ(contentOf(*VFSManager::getFile("stone.dds", VFSManager::kByNameOrPath)), "stone");
    EXPECT_EQ(contentOf(*VFSManager::getFile("DATA\\TEX\\STONE.DDS", VFSManager::kByNameOrPath)), "stone");
    // The bytes include a backslash, so the bare name is only part of the string; computeName
    // derives it just as the File constructor does.
    const FileRef& everyByte = VFSManager::getFile(VFS::File::computeName(everyNameByte()), VFSManager::kByName);
    ASSERT_TRUE(everyByte);
    EXPECT_EQ(everyByte->path, everyNameByte());
    const FileRef& empty = VFSManager::getFile("EMPTY.BIN", VFSManager::kByNameOrPath);
    ASSERT_TRUE(empty);
    // In an empty file offset 0 is already the end, so even a range of no bytes gives null.
    EXPECT_EQ(empty->getData(0, 0), nullptr);
}

TEST_P(YRARoundTrip, ManyFiles)
{
    std::map<std::string, std::string> contents;
    // Sizes run from 0 to 39 and start over, so 38 of the 1500 files are empty and lie scattered
    // among the others.
    for (int i = 0; i < 1500; ++i)
        contents["Data\\file" + std::to_string(i) + ".txt"] = randomBytes(i % 40, i);
    writeAndMount(contents);
    expectAllBack(contents);
    EXPECT_EQ(contentOf(*VFSManager::getFile("file777.txt", VFSManager::kByNameOrPath)), contents["Data\\file777.txt"]);
}

TEST_P(YRARoundTrip, FilesLargerThanTheAllocationGranularity)
{
    // In key order the small file falls between the two large ones, so its data follows a large
    // block and precedes another.
    const std::map<std::string, std::string> contents = {
        {"noise.bin", randomBytes(3 * kGranularity + 11, 7)},
        {"text.txt", repetitiveText(2 * kGranularity + 5)},
        {"small.txt", "between the large ones"},
    };
    writeAndMount(contents);
    expectAllBack(contents);

    // Ranges across a granule boundary, and the range that ends at the end.
    for (const auto& [key, content] : contents) {
        const FileRef file = VFSManager::getFile(key, VFSManager::kByNameOrPath);
        const auto size = static_cast<std::uint32_t>(content.size());
        // For the large files this is 65533, so the six bytes read are 65533 to 65538, three on
        // each side of the boundary. The 22-byte file is read from offset 1.
        const std::uint32_t offset = size > kGranularity ? kGranularity - 3 : 1;
        const void* middle = file->getData(offset, 6);
        ASSERT_NE(middle, nullptr) << key;
        EXPECT_EQ(std::memcmp(middle, content.data() + offset, 6), 0) << key;
        const void* tail = file->getData(size - 2, 2);
        ASSERT_NE(tail, nullptr) << key;
        EXPECT_EQ(std::memcmp(tail, content.data() + size - 2, 2), 0) << key;
        // One byte too many refuses the whole range instead of shortening it.
        EXPECT_EQ(file->getData(size - 2, 3), nullptr) << key;
        // A range that starts at the end is refused even when it asks for nothing.
        EXPECT_EQ(file->getData(size, 0), nullptr) << key;
    }
}

TEST_P(YRARoundTrip, FilesOutliveTheirArchiveAndTheManager)
{
    // One file compresses well and the other does not, so a compressing writer has to store them
    // differently.
    writeAndMount({{"kept.txt", repetitiveText(5000)}, {"raw.bin", randomBytes(5000, 3)}});
    // Held by value, so that the test owns a reference of its own when the manager is cleared.
    const FileRef kept = VFSManager::getFile("kept.txt", VFSManager::kByNameOrPath);
    const FileRef raw = VFSManager::getFile("raw.bin", VFSManager::kByNameOrPath);
    VFSManager::clear();
    EXPECT_EQ(contentOf(*kept), repetitiveText(5000));
    EXPECT_EQ(contentOf(*raw), randomBytes(5000, 3));
}

TEST_P(YRARoundTrip, AnArchiveOfAnotherArchivesFiles)
{
    const std::map<std::string, std::string> contents = {{"a.txt", repetitiveText(300)}, {"b.bin", "xyz"}};
    writeAndMount(contents);
    std::map<std::string, FileRef> all;
    VFSManager::getAllFiles(all);
    GetParam()->build(folder.path("copy"), all, nullptr);
    // The copy has the same keys, so the first archive must be gone before the lookups, or its
    // files could answer for the copy's.
    VFSManager::clear();
    ASSERT_TRUE(manager.mountAuto(folder.path("copy")));
    expectAllBack(contents);
}

// The last argument names each test instance after its archive type, so a failure shows which
// writer it concerns.
INSTANTIATE_TEST_SUITE_P(Writers, YRARoundTrip,
                         ::testing::Values(&VFS::ArchiveYRA1::getInterface(), &VFS::ArchiveYRA2::getInterface()),
                         [](const auto& info) { return info.param->getTypeName(); });

} // namespace
