/*
 * Tests MappedFile against real files in a temporary folder: views at various offsets, growing,
 * closing, and opens that must fail. MappedFile receives drive-form paths, while the checks read
 * the same files by their host paths, independently of the class under test. Views belong to the
 * open mapping, so a resize, a close or another open ends them. The tests then use the old
 * pointers only as keys for viewSize, which gives 0 for a view it no longer knows.
 */
#include "core/mapped_file.h"

#include "platform/win32/file_api.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Windows lets a file view start only at multiples of this allocation granularity; the tests pick
// offsets on and around it to show that callers of map need not care.
constexpr std::uint32_t granularity = 65536;

// A patterned file of three granules and a bit, and the Windows-form path of a
// file next to it.
class MappedFileTest : public ::testing::Test {
protected:
    // 196731 bytes, so the last granule is only partly filled.
    static constexpr std::uint32_t contentSize = 3 * granularity + 123;

    void SetUp() override
    {
        // i * 7 alone repeats every 256 bytes and would look the same in each granule. The second
        // term shifts it: byte 0 is 0, but byte 65536 is 261 cut to 8 bits, which is 5. A view
        // taken from the wrong granule is thus noticed.
        for (std::uint32_t i = 0; i < contentSize; ++i)
            content.push_back(static_cast<char>(i * 7 + i / 251));
        folder.write("data.bin", content);
    }

    std::string path(const std::string& name) const { return win32::toDrivePath(folder.host(name)); }
    std::uintmax_t sizeOnDisk(const std::string& name) const { return std::filesystem::file_size(folder.host(name)); }

    TempFolder folder;
    std::string content;
};

// The view across the granularity covers offsets 65530 to 65541, so it needs bytes from two
// granules. viewSize must report the length asked for, without the bytes that alignment adds.
TEST_F(MappedFileTest, ViewsAtAnyOffsetAndLength)
{
    MappedFile file(path("data.bin"), MappedFile::modeRead, 0);
    ASSERT_FALSE(file.error());
    ASSERT_EQ(file.size(), contentSize);

    const struct {
        const char* what;
        std::uint32_t offset;
        std::uint32_t length;
    } views[] = {
        {"the whole file", 0, 0},
        {"an unaligned offset", 100, 10},
        {"across the granularity", granularity - 6, 12},
        {"just after a granule", 2 * granularity + 7, 5},
        {"the last byte", contentSize - 1, 1},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        // A length of 0 asks for the whole file, so the expected length is filled in here.
        const std::uint32_t length = v.length != 0 ? v.length : contentSize;
        const std::uint8_t* view = file.map(v.offset, v.length);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(file.viewSize(view), length);
        EXPECT_EQ(std::memcmp(view, content.data() + v.offset, length), 0);
    }
}

// A view that does not fit is refused, not shortened. From offset 10, length 0 means 196731 bytes
// and would end 10 past the file. In the last case 5 + 0xFFFFFFFF wraps to 4 in 32 bits, which
// would wrongly seem to fit.
TEST_F(MappedFileTest, ViewsPastTheEndAreNull)
{
    MappedFile file(path("data.bin"), MappedFile::modeRead, 0);
    const struct {
        const char* what;
        std::uint32_t offset;
        std::uint32_t length;
    } views[] = {
        {"one byte too long", contentSize - 1, 2},
        {"length 0 stands for the size, from a non-zero offset", 10, 0},
        {"starting at the end", contentSize, 1},
        {"an offset far beyond", 0xFFFF0000u, 0xFFFFu},
        {"a length whose sum with the slack passes 32 bits", 5, 0xFFFFFFFFu},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        EXPECT_EQ(file.map(v.offset, v.length), nullptr);
    }
}

TEST_F(MappedFileTest, UnmapIgnoresWhatItDidNotHandOut)
{
    MappedFile file(path("data.bin"), MappedFile::modeRead, 0);
    std::uint8_t* view = file.map(100, 10);
    ASSERT_NE(view, nullptr);
    std::uint8_t* other = file.map(100, 10);
    file.unmap(nullptr);
    // A pointer inside a view does not identify it; only the exact address that map returned does.
    file.unmap(view + 1);
    EXPECT_EQ(file.viewSize(view), 10u);
    file.unmap(view);
    EXPECT_EQ(file.viewSize(view), 0u);
    // Unmapping the same address again must do nothing, and must leave the other view alone.
    file.unmap(view);
    EXPECT_EQ(file.viewSize(other), 10u) << "a second view of the same range is its own";
}

TEST_F(MappedFileTest, ResizeAndReopenReleaseEveryView)
{
    MappedFile file(path("data.bin"), MappedFile::modeReadWrite, 0);
    std::uint8_t* first = file.map(0, 16);
    std::uint8_t* second = file.map(granularity, 16);
    // Size 0 keeps the file's own size, but the mapping is still renewed and both views are gone.
    file.resize(0);
    EXPECT_EQ(file.viewSize(first), 0u);
    EXPECT_EQ(file.viewSize(second), 0u);
    EXPECT_EQ(file.size(), contentSize);
    ASSERT_NE(file.map(0, 0), nullptr);

    folder.write("other.bin", "xyz");
    std::uint8_t* view = file.map(5, 5);
    // Opening over an open file closes that one first, together with its view.
    ASSERT_TRUE(file.open(path("other.bin"), MappedFile::modeRead, 0));
    EXPECT_EQ(file.viewSize(view), 0u);
    EXPECT_EQ(file.size(), 3u);
}

// The inner block ends the mapping before the file is measured and read. Growing from 10 to 65540
// bytes must keep the first ten, though their view is released.
TEST_F(MappedFileTest, CreateGrowAndWriteTheTail)
{
    {
        MappedFile file(path("new.bin"), MappedFile::modeCreate, 10);
        ASSERT_FALSE(file.error());
        EXPECT_EQ(sizeOnDisk("new.bin"), 10u);
        std::memcpy(file.map(0, 10), "0123456789", 10);
        file.resize(granularity + 4);
        EXPECT_EQ(file.size(), granularity + 4);
        std::uint8_t* tail = file.map(granularity, 4);
        ASSERT_NE(tail, nullptr);
        std::memcpy(tail, "tail", 4);
    }
    EXPECT_EQ(sizeOnDisk("new.bin"), granularity + 4);
    const std::string written = folder.read("new.bin");
    EXPECT_EQ(written.substr(0, 10), "0123456789");
    EXPECT_EQ(written.substr(granularity), "tail");
}

// The first mapping adds 5 bytes; the second asks for one byte more than the file then has.
// Read-only mode cannot supply it, so the open succeeds but no view can be had, and the file keeps
// its length.
TEST_F(MappedFileTest, ReadWriteModeGrowsTheFileToALargerSize)
{
    {
        MappedFile file(path("data.bin"), MappedFile::modeReadWrite, contentSize + 5);
        std::uint8_t* end = file.map(contentSize, 5);
        ASSERT_NE(end, nullptr);
        std::memcpy(end, "extra", 5);
    }
    EXPECT_EQ(folder.read("data.bin"), content + "extra");

    MappedFile readOnly(path("data.bin"), MappedFile::modeRead, contentSize + 6);
    EXPECT_FALSE(readOnly.error()) << "a read-only mapping cannot grow the file, which still opened";
    EXPECT_EQ(readOnly.map(0, 1), nullptr);
    EXPECT_EQ(sizeOnDisk("data.bin"), contentSize + 5);
}

// Windows refuses to create a mapping for an empty file, so this has to count as a successful open
// with nothing to map.
TEST_F(MappedFileTest, AnEmptyFileOpensWithoutViews)
{
    folder.write("empty.bin");
    for (std::uint32_t mode : {MappedFile::modeRead, MappedFile::modeReadWrite}) {
        SCOPED_TRACE(mode);
        MappedFile file;
        EXPECT_TRUE(file.open(path("empty.bin"), mode, 0));
        EXPECT_FALSE(file.error());
        EXPECT_EQ(file.size(), 0u);
        EXPECT_EQ(file.map(0, 0), nullptr);
        EXPECT_EQ(file.map(0, 1), nullptr);
    }
}

TEST_F(MappedFileTest, RefusedOpens)
{
    const struct {
        const char* what;
        const char* name;
        std::uint32_t mode;
        std::uint32_t size;
    } refused[] = {
        {"missing, read", "missing.bin", MappedFile::modeRead, 0},
        {"missing, read and write", "missing.bin", MappedFile::modeReadWrite, 0},
        {"create without a size", "missing.bin", MappedFile::modeCreate, 0},
        {"an unknown mode", "data.bin", 3, 0},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        // Each case starts from a file that is open and mapped, to show that a refused open does
        // not leave the old one usable.
        MappedFile file(path("data.bin"), MappedFile::modeRead, 0);
        ASSERT_NE(file.map(0, 0), nullptr);
        EXPECT_FALSE(file.open(path(r.name), r.mode, r.size));
        EXPECT_TRUE(file.error());
        EXPECT_EQ(file.size(), 0u) << "the file open before is closed";
        EXPECT_EQ(file.map(0, 1), nullptr);
    }
    // The refused create must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.host("missing.bin")));
}

// The error describes the last open, so close leaves it alone and a successful open resets it.
TEST_F(MappedFileTest, CloseKeepsTheErrorAndTheNextOpenClearsIt)
{
    MappedFile file(path("missing.bin"), MappedFile::modeRead, 0);
    EXPECT_TRUE(file.error());
    file.close();
    EXPECT_TRUE(file.error());
    EXPECT_TRUE(file.open(path("data.bin"), MappedFile::modeRead, 0));
    EXPECT_FALSE(file.error());
    file.close();
    EXPECT_EQ(file.size(), 0u);
    EXPECT_EQ(file.map(0, 0), nullptr);
}

TEST_F(MappedFileTest, AFileMappedForReadingCannotBeOpenedForWriting)
{
    MappedFile file(path("data.bin"), MappedFile::modeRead, 0);
    // The writer itself permits all sharing, so a refusal can come only from the way MappedFile
    // holds the file.
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
    EXPECT_EQ(CreateFileA(path("data.bin").c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    file.close();
    HANDLE writer = CreateFileA(path("data.bin").c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "closing releases the file";
    CloseHandle(writer);
}

TEST_F(MappedFileTest, CreateEmptiesAnExistingFile)
{
    MappedFile file(path("data.bin"), MappedFile::modeCreate, 4);
    ASSERT_FALSE(file.error());
    file.close();
    // Had the old bytes survived, they would read 0, 7, 14, 21. The length is given explicitly
    // because a literal would end at its first zero.
    EXPECT_EQ(folder.read("data.bin"), std::string(4, '\0'));
}

} // namespace
