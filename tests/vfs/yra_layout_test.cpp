// The writers' output byte for byte against archives laid out by hand from the
// formats' tables, and the readers on those hand-made archives.

#include "tests/vfs/archive_test_support.h"
#include "vfs/archive_yra1.h"
#include "vfs/archive_yra2.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using archive_test::Bytes;
using archive_test::contentOf;
using archive_test::filesOf;
using VFS::VFSManager;

// The files given to the writer and the exact archive bytes they must produce.
struct LayoutCase {
    const char* what;
    std::map<std::string, std::string> files;
    std::string expected;
};

// Writes the files with the type's writer and compares the bytes; then mounts
// the hand-made archive and reads every file back.
void checkLayout(VFS::ArchiveInterface& type, const LayoutCase& c)
{
    SCOPED_TRACE(c.what);
    // A new folder for each case, so no archive is left over from the one before.
    archive_test::ArchiveFolder folder;
    type.build(folder.path("written"), filesOf(c.files), nullptr);
    EXPECT_EQ(folder.read("written"), c.expected);

    // The reader gets the hand-made bytes, not the writer's output, so a mistake shared by writer
    // and reader cannot cancel out.
    folder.write("by-hand", c.expected);
    VFSManager manager;
    // A failed ASSERT ends this case only; the caller's loop goes on with the next.
    ASSERT_TRUE(manager.mount(type.getTypeName(), folder.path("by-hand")));
    for (const auto& [key, content] : c.files) {
        // A bare key such as a.txt is found by name, and a key with a separator by its path.
        const VFS::FileRef& file = VFSManager::getFile(key, VFSManager::kByNameOrPath);
        ASSERT_TRUE(file) << key;
        EXPECT_EQ(contentOf(*file), content) << key;
    }
    // Rules out extra entries, which the loop over the expected files would not notice.
    EXPECT_EQ(VFSManager::getFileMap(VFSManager::kByPath)->size(), c.files.size());
}

std::string zlibStream(const std::string& bytes)
{
    uLongf length = compressBound(bytes.size());
    std::string stream(length, '\0');
    // Checked because these bytes become part of the expected archive. The comparison also
    // requires the writer to compress exactly as compress() does, at zlib's default level.
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(stream.data()), &length,
                       reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()),
              Z_OK);
    stream.resize(length);
    return stream;
}

TEST(YRA1Layout, MatchesArchivesLaidOutByHand)
{
    // Offsets are 9 for the header, plus 2 + key length + 8 for each entry, plus the data before
    // the file. One five-letter key gives 9 + 15 = 24; three give 9 + 45 = 54, then 56 after "xy"
    // and 59 after "abc". The empty file still gets an offset, the end of the data. The ten-byte
    // key with a folder gives 9 + 20 = 29.
    const LayoutCase cases[] = {
        {"no files", {}, Bytes().text("YRA").u16(1).u32(0).str()},
        {"one file",
         {{"a.txt", "abc"}},
         Bytes().text("YRA").u16(1).u32(1).u16(5).text("a.txt").u32(3).u32(24).text("abc").str()},
        {"keys in byte order, an empty file at the end",
         {{"a.txt", "abc"}, {"c.txt", ""}, {"B.txt", "xy"}},
         Bytes()
             .text("YRA").u16(1).u32(3)
             .u16(5).text("B.txt").u32(2).u32(54)
             .u16(5).text("a.txt").u32(3).u32(56)
             .u16(5).text("c.txt").u32(0).u32(59)
             .text("xy").text("abc")
             .str()},
        {"a path as key", {{"Data\\a.txt", "1"}},
         Bytes().text("YRA").u16(1).u32(1).u16(10).text("Data\\a.txt").u32(1).u32(29).text("1").str()},
    };
    for (const LayoutCase& c : cases)
        checkLayout(VFS::ArchiveYRA1::getInterface(), c);
}

TEST(YRA2Layout, MatchesArchivesLaidOutByHand)
{
    const std::string zeds(1000, 'z');
    const std::string stream = zlibStream(zeds);
    // 130 is more than seven bits can hold, so its length takes two bytes, low bits first: 0x82
    // carries 2 and the sign that more follows, 0x01 adds 128.
    const std::string longKey(130, 'k');
    const auto streamSize = static_cast<std::uint32_t>(stream.size());
    // Entries of 18, 18, 14 and 2 + 130 + 12 bytes: the data begins at 13 + 194.
    const std::uint32_t data = 207;

    // With one raw file the data begins at 13 + 18 = 31. In the mixed case only B.txt states a
    // stream size; the others state 0 and are stored as they are. The empty file e takes no room,
    // so it and the long key after it have the same offset.
    const LayoutCase cases[] = {
        {"no files", {}, Bytes().text("YRA").u16(2).u32(0).u32(0).str()},
        {"one raw file",
         {{"a.txt", "abc"}},
         Bytes().text("YRA").u16(2).u32(1).u32(18).u8(5).text("a.txt").u32(3).u32(0).u32(31).text("abc").str()},
        {"compressed, raw and empty entries; a two-byte name length",
         {{"B.txt", zeds}, {"a.txt", "abc"}, {"e", ""}, {longKey, "q"}},
         Bytes()
             .text("YRA").u16(2).u32(4).u32(194)
             .u8(5).text("B.txt").u32(1000).u32(streamSize).u32(data)
             .u8(5).text("a.txt").u32(3).u32(0).u32(data + streamSize)
             .u8(1).text("e").u32(0).u32(0).u32(data + streamSize + 3)
             .u8(0x82).u8(0x01).text(longKey).u32(1).u32(0).u32(data + streamSize + 3)
             .text(stream).text("abc").text("q")
             .str()},
    };
    for (const LayoutCase& c : cases)
        checkLayout(VFS::ArchiveYRA2::getInterface(), c);
}

} // namespace
