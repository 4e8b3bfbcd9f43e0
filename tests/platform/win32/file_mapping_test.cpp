/*
 * Exercises file mappings and their views on real files in a temporary folder. The tests follow
 * one chain: open a file, make a mapping from its handle, make views from the mapping, then unmap
 * and close. They check the bytes seen through views, the growth of a file under a larger mapping,
 * and the last error of refused requests. They also pin down lifetime: a view outlives the handles
 * it came from and keeps the file's sharing rules in force until it is unmapped.
 */
#include "platform/win32/file_mapping.h"

#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// View offsets must be multiples of this. File sizes below are built from it so that a second
// aligned view still has bytes to show.
constexpr DWORD granularity = 65536;

class FileMapping : public testing::Test {
protected:
    // Opens as the memory-mapped file does: shared for reading only.
    HANDLE open(const std::string& relative, DWORD access, DWORD disposition = OPEN_EXISTING) const
    {
        return CreateFileA((win32::toDrivePath(folder.host()) + "\\" + relative).c_str(), access, FILE_SHARE_READ,
                           nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // Mapped bytes have no terminator, so the caller has to say how many to take.
    static std::string text(const void* view, std::size_t length) { return {static_cast<const char*>(view), length}; }

    TempFolder folder;
};

// Byte i of the test file is the letter 'a' + i % 26.
std::string letters(std::size_t size)
{
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>('a' + i % 26);
    return content;
}

} // namespace

TEST(SystemInfo, ReportsTheWindowsAllocationGranularity)
{
    SYSTEM_INFO info {};
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwAllocationGranularity, granularity);
    EXPECT_GT(info.dwPageSize, 0u);
    EXPECT_GT(info.dwNumberOfProcessors, 0u);
}

TEST_F(FileMapping, ViewsShowTheFileFromAlignedOffsets)
{
    // The 100 bytes beyond the first 65536 are what the second view shows.
    folder.write("archive.dat", letters(granularity + 100));
    const HANDLE file = open("archive.dat", GENERIC_READ);
    // A maximum size of zero makes the mapping as long as the file, here 65636 bytes.
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);

    // A length of zero maps everything from the offset to the end of the mapping.
    const void* whole = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(text(whole, 5), "abcde");
    const void* second = MapViewOfFile(mapping, FILE_MAP_READ, 0, granularity, 100);
    ASSERT_NE(second, nullptr);
    // 65536 % 26 is 16, so this view must begin with "qrs". A view that ignored its offset would
    // show "abc" instead.
    EXPECT_EQ(text(second, 3), letters(granularity + 3).substr(granularity));

    EXPECT_TRUE(UnmapViewOfFile(whole));
    EXPECT_TRUE(UnmapViewOfFile(second));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileMapping, ViewsOutsideTheMappingGiveNull)
{
    folder.write("archive.dat", letters(granularity + 100));
    const HANDLE file = open("archive.dat", GENERIC_READ);
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    struct Case {
        const char* what;
        DWORD access;
        DWORD offset;
        SIZE_T length;
        DWORD error;
    };
    // The mapping is 65636 bytes long. The first row asks for 65637; the second asks for 65636
    // starting at 65536, where only 100 are left; the third starts at 131072, which is aligned but
    // beyond the last byte. The offset 100 lies inside the file and fails for its alignment alone,
    // hence its different error.
    const Case cases[] = {
        {"one byte past the end", FILE_MAP_READ, 0, granularity + 101, ERROR_ACCESS_DENIED},
        {"the rest of the file asked from an offset", FILE_MAP_READ, granularity, granularity + 100, ERROR_ACCESS_DENIED},
        {"an offset at the end", FILE_MAP_READ, 2 * granularity, 0, ERROR_ACCESS_DENIED},
        {"an unaligned offset", FILE_MAP_READ, 100, 10, ERROR_MAPPED_ALIGNMENT},
        {"writing a read-only mapping", FILE_MAP_READ | FILE_MAP_WRITE, 0, 10, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // Cleared so that the error compared below comes from this row's call and not from the row
        // before.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.length), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST_F(FileMapping, MappingsThatCannotBeMadeGiveNull)
{
    folder.write("empty.dat");
    folder.write("small.dat", "small");
    const HANDLE empty = open("empty.dat", GENERIC_READ | GENERIC_WRITE);
    const HANDLE readOnly = open("small.dat", GENERIC_READ);
    struct Case {
        const char* what;
        HANDLE file;
        DWORD protection;
        DWORD size;
        DWORD error;
    };
    // A size of zero stands for the file's own length, which leaves nothing to map in an empty
    // file. small.dat holds 5 bytes, so a mapping of 100 would have to lengthen it, which a
    // read-only mapping cannot do. INVALID_HANDLE_VALUE, with which Windows asks for memory not
    // backed by a named file, is expected to be refused here.
    const Case cases[] = {
        {"an empty file", empty, PAGE_READONLY | SEC_COMMIT, 0, ERROR_FILE_INVALID},
        {"an empty file for writing", empty, PAGE_READWRITE | SEC_COMMIT, 0, ERROR_FILE_INVALID},
        {"writing a file opened for reading", readOnly, PAGE_READWRITE | SEC_COMMIT, 0, ERROR_ACCESS_DENIED},
        {"reading past a read-only file's end", readOnly, PAGE_READONLY | SEC_COMMIT, 100, ERROR_NOT_ENOUGH_MEMORY},
        {"no file", INVALID_HANDLE_VALUE, PAGE_READONLY, 10, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateFileMappingA(c.file, nullptr, c.protection, 0, c.size, nullptr), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // The refused requests, above all the one for 100 bytes, must not have changed or lengthened
    // the file.
    EXPECT_EQ(folder.read("small.dat"), "small");
    CloseHandle(empty);
    CloseHandle(readOnly);
}

TEST_F(FileMapping, ALargerMappingGrowsAWritableFileAndWritesReachIt)
{
    // CREATE_ALWAYS starts from an empty file, so any length seen later comes from the mapping.
    const HANDLE file = open("cache.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE | SEC_COMMIT, 0, 1000, nullptr);
    ASSERT_NE(mapping, nullptr);
    // The file has its new length as soon as the mapping exists, before any view is made or
    // written.
    EXPECT_EQ(GetFileSize(file, nullptr), 1000u);
    void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 1000);
    ASSERT_NE(view, nullptr);
    // 996 + 4 is 1000: the write ends exactly on the last byte of the view.
    std::memcpy(static_cast<char*>(view) + 996, "tail", 4);
    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(mapping);
    CloseHandle(file);
    // Read back through the host file system once the view and both handles are gone, so the bytes
    // must have reached the file itself.
    EXPECT_EQ(folder.read("cache.bin").substr(996), "tail");
}

TEST_F(FileMapping, AFileMappedForReadingCannotBeOpenedForWritingMeanwhile)
{
    folder.write("archive.dat", "content");
    const HANDLE file = open("archive.dat", GENERIC_READ);
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    // The view alone still holds the file, as on Windows.
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(text(view, 7), "content");

    // CREATE_ALWAYS would cut the file to nothing under the live view, so the open has to be
    // refused rather than merely limited.
    EXPECT_EQ(open("archive.dat", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    const HANDLE reader = open("archive.dat", GENERIC_READ);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "other readers are welcome";
    CloseHandle(reader);

    // This drops the last hold on the file, and the very open refused above now succeeds.
    EXPECT_TRUE(UnmapViewOfFile(view));
    const HANDLE writer = open("archive.dat", GENERIC_WRITE, CREATE_ALWAYS);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
}

TEST_F(FileMapping, UnmappingNeedsTheBaseOfALiveView)
{
    folder.write("archive.dat", "content");
    const HANDLE file = open("archive.dat", GENERIC_READ);
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // An address inside the view is not enough; only the pointer that MapViewOfFile returned
    // identifies it.
    EXPECT_FALSE(UnmapViewOfFile(view + 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The first call ended the view, so the same address no longer names one.
    EXPECT_FALSE(UnmapViewOfFile(view));
    CloseHandle(mapping);
    CloseHandle(file);
}
