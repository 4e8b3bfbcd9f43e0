// Archives from outside that do not hold what they state: refused at mount,
// listed without files, or their files read as null; never read past the end.

#include "platform/alloc/velmet_test.h"
#include "tests/vfs/archive_test_support.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using archive_test::Bytes;
using archive_test::contentOf;
using VFS::FileRef;
using VFS::VFSManager;

// An archive that is mounted from bytes written to a file.
class BadArchive : public ::testing::Test {
protected:
    bool mount(const std::string& type, const std::string& bytes)
    {
        // Every call uses the same path, and a path that is already mounted would be refused.
        VFSManager::clear();
        folder.write("archive", bytes);
        return manager.mount(type, folder.path("archive"));
    }

    static std::size_t fileCount() { return VFSManager::getFileMap(VFSManager::kByPath)->size(); }
    // Returns a reference of its own, not one into the manager's index.
    static FileRef file(const std::string& path) { return VFSManager::getFile(path, VFSManager::kByPath); }

    // Declared before the manager and so destroyed after it: the mounted archives go before their
    // folder does.
    archive_test::ArchiveFolder folder;
    VFSManager manager;
};

// 9 bytes: magic 3, version 2, count 4. Offsets in the "yra1" cases count from the start of the
// file, so the first entry is at 9.
Bytes yra1Header(std::uint32_t count)
{
    return Bytes().text("YRA").u16(1).u32(count);
}

// 13 bytes, as dirSize follows the count. dirSize is the length of the entries alone, without this
// header.
Bytes yra2Header(std::uint32_t count, std::uint32_t dirSize)
{
    return Bytes().text("YRA").u16(2).u32(count).u32(dirSize);
}

// A well-formed archive of each format: a.txt holds abc, b.txt holds 100 bytes
// (a zlib stream in "yra2").
std::string zlibStream(const std::string& bytes)
{
    // length goes in as the room available and comes out as the bytes used, hence the resize after
    // the call.
    uLongf length = compressBound(bytes.size());
    std::string stream(length, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
             bytes.size());
    stream.resize(length);
    return stream;
}

const std::string hundred(100, 't');

// Each entry takes 2 + 5 + 4 + 4 = 15 bytes, so the data begins at 9 + 30 = 39, and b.txt follows
// the three bytes of a.txt at 42.
std::string goodYRA1()
{
    return yra1Header(2).u16(5).text("a.txt").u32(3).u32(39).u16(5).text("b.txt").u32(100).u32(42)
        .text("abc").text(hundred).str();
}

// Each entry takes 1 + 5 + 12 = 18 bytes, which gives dirSize 36 and data at 13 + 36 = 49. A
// stored size of 0 marks a.txt as raw; b.txt states the length of its stream.
std::string goodYRA2()
{
    const std::string stream = zlibStream(hundred);
    const auto csize = static_cast<std::uint32_t>(stream.size());
    return yra2Header(2, 36).u8(5).text("a.txt").u32(3).u32(0).u32(49).u8(5).text("b.txt").u32(100).u32(csize)
        .u32(52).text("abc").text(stream).str();
}

TEST_F(BadArchive, EveryTruncationIsRefusedOrReadsAsNull)
{
    const struct {
        const char* type;
        std::string whole;
    } formats[] = {{"yra1", goodYRA1()}, {"yra2", goodYRA2()}};
    for (const auto& format : formats) {
        const std::map<std::string, std::string> contents = {{"a.txt", "abc"}, {"b.txt", hundred}};
        for (std::size_t length = 0; length <= format.whole.size(); ++length) {
            SCOPED_TRACE(std::string(format.type) + " cut to " + std::to_string(length));
            // Below the magic and version nothing opens.
            ASSERT_EQ(mount(format.type, format.whole.substr(0, length)), length >= 5);
            for (const auto& [path, content] : contents) {
                const FileRef listed = file(path);
                // A cut inside the directory may leave the file unlisted, which is fine. Once
                // listed, it must give its full content or null, never a part.
                if (listed) {
                    EXPECT_TRUE(contentOf(*listed) == content || contentOf(*listed) == "<null>");
                }
            }
        }
        // The last round mounts the uncut archive, so both files must be there. Without this check
        // the loop would also pass if nothing were ever listed.
        EXPECT_EQ(fileCount(), 2u);
    }
}

TEST_F(BadArchive, AnotherMagicOrVersionIsRefused)
{
    // Versions 0x0101 and 0x0102 have the right low byte, so they catch a reader that compares
    // only one byte. Each format is also given the other's header.
    const struct {
        const char* type;
        std::string bytes;
    } cases[] = {
        {"yra1", Bytes().text("YRB").u16(1).u32(0).str()},
        {"yra1", Bytes().text("yra").u16(1).u32(0).str()},
        {"yra1", yra2Header(0, 0).str()},
        {"yra1", Bytes().text("YRA").u16(0x0101).u32(0).str()},
        {"yra2", Bytes().text("YRB").u16(2).u32(0).u32(0).str()},
        {"yra2", yra1Header(0).str()},
        {"yra2", Bytes().text("YRA").u16(0x0102).u32(0).u32(0).str()},
        {"filesystem", yra2Header(0, 0).str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_FALSE(mount(c.type, c.bytes));
    }
}

TEST_F(BadArchive, AMalformedDirectoryListsNoFiles)
{
    // One bad entry or number empties the whole listing. dirSize 0xFFFFFFF3 plus the 13-byte
    // header is exactly 2^32, which is 0 in 32 bits. A dirSize of 14 fits one entry with a
    // one-letter name, 1 + 1 + 12, so a name length of 2 runs one byte over. The bytes FF FF 7F
    // state a length of 2097151, seven bits from each byte, lowest first.
    const struct {
        const char* what;
        const char* type;
        std::string bytes;
    } cases[] = {
        {"yra1 count beyond the file", "yra1", yra1Header(2).u16(1).text("a").u32(0).u32(19).str()},
        {"yra1 count of 2^32-1", "yra1", yra1Header(0xFFFFFFFF).u16(1).text("a").u32(0).u32(19).str()},
        {"yra1 name length past the end", "yra1", yra1Header(1).u16(200).text("a").u32(0).u32(0).str()},
        {"yra1 entry cut in its numbers", "yra1", yra1Header(1).u16(1).text("a").u32(0).u16(0).str()},
        {"yra1 header cut after the version", "yra1", Bytes().text("YRA").u16(1).u16(0).str()},
        {"yra2 dirSize beyond the file", "yra2", yra2Header(1, 100).u8(1).text("a").u32(0).u32(0).u32(27).str()},
        {"yra2 dirSize wrapping with the header", "yra2",
         yra2Header(1, 0xFFFFFFF3).u8(1).text("a").u32(0).u32(0).u32(27).str()},
        {"yra2 count beyond dirSize", "yra2", yra2Header(2, 14).u8(1).text("a").u32(0).u32(0).u32(27).str()},
        {"yra2 name length past dirSize", "yra2", yra2Header(1, 14).u8(2).text("a").u32(0).u32(0).u32(27).str()},
        {"yra2 name length past the file", "yra2", yra2Header(1, 14).u8(0xFF).u8(0xFF).u8(0x7F).text("abcdefghijk").str()},
        {"yra2 name length of six bytes", "yra2",
         yra2Header(1, 18).u8(0x81).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0).u32(0).u32(0).u32(31).str()},
        {"yra2 header cut in dirSize", "yra2", Bytes().text("YRA").u16(2).u32(0).u16(0).str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The magic and version are right, so the mount itself succeeds; the damage shows only in
        // the file count.
        EXPECT_TRUE(mount(c.type, c.bytes));
        EXPECT_EQ(fileCount(), 0u);
    }
}

TEST_F(BadArchive, DataOutsideTheArchiveReadsAsNull)
{
    const std::string abc = zlibStream("abc");
    const auto abcSize = static_cast<std::uint32_t>(abc.size());
    // The directories are well formed here, and only the place or size of the data is wrong. In
    // "yra1" the data begins at 9 + 11 = 20, so 4 bytes from there end at 24 in a file of 23. In
    // "yra2" it begins at 13 + 14 = 27. The wrapping cases add 0x20 to 0xFFFFFFF0, which is 0x10
    // in 32 bits and would look like a range inside the file.
    const struct {
        const char* what;
        const char* type;
        std::string bytes;
    } cases[] = {
        {"yra1 offset past the end", "yra1", yra1Header(1).u16(1).text("f").u32(3).u32(100).text("abc").str()},
        {"yra1 size past the end", "yra1", yra1Header(1).u16(1).text("f").u32(4).u32(20).text("abc").str()},
        {"yra1 range wrapping to the start", "yra1",
         yra1Header(1).u16(1).text("f").u32(0x20).u32(0xFFFFFFF0).text("abc").str()},
        {"yra2 raw block past the end", "yra2",
         yra2Header(1, 14).u8(1).text("f").u32(4).u32(0).u32(27).text("abc").str()},
        {"yra2 raw block wrapping to the start", "yra2",
         yra2Header(1, 14).u8(1).text("f").u32(0x20).u32(0).u32(0xFFFFFFF0).text("abc").str()},
        {"yra2 stream past the end", "yra2",
         yra2Header(1, 14).u8(1).text("f").u32(3).u32(50).u32(27).text(abc).str()},
        {"yra2 stream shorter than its size", "yra2",
         yra2Header(1, 14).u8(1).text("f").u32(4).u32(abcSize).u32(27).text(abc).str()},
        {"yra2 stream longer than its size", "yra2",
         yra2Header(1, 14).u8(1).text("f").u32(2).u32(abcSize).u32(27).text(abc).str()},
        {"yra2 no stream at all", "yra2",
         yra2Header(1, 14).u8(1).text("f").u32(3).u32(5).u32(27).text("abcde").str()},
        {"yra2 a size no stream of its length inflates to", "yra2",
         yra2Header(1, 14).u8(1).text("f").u32(0x7FFFFFFF).u32(abcSize).u32(27).text(abc).str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(mount(c.type, c.bytes));
        const FileRef listed = file("f");
        // The file is listed all the same: its data is judged when it is read, not at mount.
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->getData(0, 0), nullptr);
        // Asking for a single byte must fail too, even where that byte lies inside the file,
        // because the entry as a whole is bad.
        EXPECT_EQ(listed->getData(0, 1), nullptr);
    }
}

TEST_F(BadArchive, ABufferThatCannotBeAllocatedReadsAsNullUntilOneCan)
{
    ASSERT_TRUE(mount("yra2", goodYRA2()));
    const FileRef compressed = file("b.txt");
    {
        // The inflate buffer is the first allocation of the read.
        velmet_test::ScopedAllocationFailure failure(0);
        EXPECT_EQ(compressed->getData(0, 0), nullptr);
    }
    // The same file object is read again: the failed attempt is not remembered, and the inflated
    // bytes are complete.
    EXPECT_EQ(contentOf(*compressed), hundred);
}

} // namespace
