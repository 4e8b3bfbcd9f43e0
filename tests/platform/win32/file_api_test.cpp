/*
 * Exercises the Windows file calls on real files in a temporary folder. The fixture opens files by
 * drive path through CreateFileA, while folder and std::filesystem prepare and inspect the same
 * files from the host side, so an effect is not judged by the calls alone. The tests cover opening
 * modes, sharing between handles, file identity, access rights and the file pointer. Handles have
 * to be closed within each test, as an open one restricts later opens of the same file.
 */
#include "platform/win32/file_api.h"

#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Holds one temporary folder per test, since the test framework builds a new fixture object for
// each.
class FileApi : public testing::Test {
protected:
    // Parts of the relative path are separated by backslashes, as in "data\\shaders.cache"; only
    // the folder itself is translated from its host path.
    std::string windowsPath(const std::string& relative) const
    {
        return win32::toDrivePath(folder.host()) + "\\" + relative;
    }
    // Returns the result unchecked, so tests can also look at refused opens. The caller closes the
    // handle.
    HANDLE open(const std::string& relative, DWORD access, DWORD share, DWORD disposition) const
    {
        return CreateFileA(windowsPath(relative).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    // A write that reports success but stores fewer bytes counts as a failure.
    static bool write(HANDLE file, const std::string& text)
    {
        DWORD written = 0;
        return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
               written == text.size();
    }
    // Makes a single read of at most 100 bytes from the current file pointer and moves it on.
    // Longer content would come back cut, so the tests keep their files shorter.
    static std::string readAll(HANDLE file)
    {
        std::string text(100, '\0');
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr));
        text.resize(read);
        return text;
    }

    TempFolder folder;
};

} // namespace

TEST_F(FileApi, WritesAndReadsBack)
{
    const HANDLE writer = open("log.txt", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(write(writer, "first line\n"));
    // The size already includes the 11 bytes just written, before the flush and before the handle
    // is closed.
    EXPECT_EQ(GetFileSize(writer, nullptr), 11u);
    EXPECT_TRUE(FlushFileBuffers(writer));
    EXPECT_TRUE(CloseHandle(writer));

    // The name differs in case from the one created and must still find that file.
    const HANDLE reader = open("LOG.TXT", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(readAll(reader), "first line\n");
    EXPECT_EQ(readAll(reader), "") << "at the end a read succeeds with nothing";
    EXPECT_TRUE(CloseHandle(reader));
}

TEST_F(FileApi, OpenAlwaysKeepsTheContentAndCreateAlwaysEmptiesIt)
{
    folder.write("log.txt", "abc");
    const HANDLE appender = open("log.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
    ASSERT_NE(appender, INVALID_HANDLE_VALUE);
    const DWORD size = GetFileSize(appender, nullptr);
    EXPECT_EQ(size, 3u);
    // An opened file starts at position 0 even with OPEN_ALWAYS, so without this move "def" would
    // overwrite "abc".
    EXPECT_EQ(SetFilePointer(appender, static_cast<LONG>(size), nullptr, FILE_BEGIN), 3u);
    EXPECT_TRUE(write(appender, "def"));
    CloseHandle(appender);
    // Read from the host side after closing, so the check does not depend on the calls under test.
    EXPECT_EQ(folder.read("log.txt"), "abcdef");

    const HANDLE truncating = open("log.txt", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    ASSERT_NE(truncating, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(truncating, nullptr), 0u);
    CloseHandle(truncating);

    // With no such file, OPEN_ALWAYS creates it.
    const HANDLE created = open("new.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "new.txt"));
}

TEST_F(FileApi, OpenFailuresReportTheWindowsError)
{
    folder.write("there.txt", "x");
    folder.makeFolder("Folder");
    struct Case {
        const char* relative;
        DWORD access;
        DWORD disposition;
        DWORD error;
    };
    // A missing file and a missing folder on the way to it give different errors.
    // TRUNCATE_EXISTING needs write access, and 0 is no valid disposition. The last two rows open
    // a directory, which is denied whatever the disposition, and name it in another case than it
    // was created with.
    const Case cases[] = {
        {"missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing\\file.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"missing.txt", GENERIC_WRITE, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND},
        {"there.txt", GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
        {"there.txt", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
        {"there.txt", GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
        {"folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"folder", GENERIC_WRITE, OPEN_ALWAYS, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(open(c.relative, c.access, FILE_SHARE_READ, c.disposition), INVALID_HANDLE_VALUE) << c.relative;
        EXPECT_EQ(GetLastError(), c.error) << c.relative;
    }
    // CREATE_NEW and TRUNCATE_EXISTING were both refused on this file, so its content must have
    // survived.
    EXPECT_EQ(folder.read("there.txt"), "x");
}

TEST_F(FileApi, ShareModesOfOpenFilesAreHonoured)
{
    folder.write("data.bin", "content");
    // The held fields describe the handle opened first, the others the second open that is tried
    // while the first is still there.
    struct Case {
        const char* what;
        DWORD heldAccess;
        DWORD heldShare;
        DWORD access;
        DWORD share;
        bool allowed;
    };
    const DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // Sharing is checked both ways: each handle's share mode must permit the access of the other.
    // In the fourth row the writer shares reads, but the new reader does not share writes, so it
    // is refused although the third row, with shareAll, is allowed.
    const Case cases[] = {
        {"readers sharing reads", GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {"writer while a reader shares only reads", GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {"reader of a writer's file", GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, shareAll, true},
        {"reader that will not share writes", GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},
        {"second writer", GENERIC_WRITE, FILE_SHARE_READ, GENERIC_WRITE, shareAll, false},
        {"anything of an unshared file", readWrite, 0, GENERIC_READ, shareAll, false},
        {"writers sharing everything", readWrite, shareAll, readWrite, shareAll, true},
    };
    for (const Case& c : cases) {
        const HANDLE held = open("data.bin", c.heldAccess, c.heldShare, OPEN_EXISTING);
        ASSERT_NE(held, INVALID_HANDLE_VALUE) << c.what;
        SetLastError(ERROR_SUCCESS);
        // CREATE_ALWAYS when writing: a refused open must not empty the file.
        const HANDLE second = open("DATA.bin", c.access, c.share, (c.access & GENERIC_WRITE) ? CREATE_ALWAYS : OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed) << c.what;
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
            // An allowed writer has just emptied the file through CREATE_ALWAYS, so the content is
            // restored for the rows that follow.
            folder.write("data.bin", "content");
        } else {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << c.what;
            EXPECT_EQ(folder.read("data.bin"), "content") << c.what;
        }
        CloseHandle(held);
    }
    // A share mode of 0 conflicts with any other open handle, so this succeeds only if every
    // handle from the loop was released.
    const HANDLE afterwards = open("data.bin", GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_NE(afterwards, INVALID_HANDLE_VALUE) << "closed handles release the file";
    CloseHandle(afterwards);
}

TEST_F(FileApi, CallsOnBadHandlesFailWithInvalidHandle)
{
    // Closed again below, this handle serves as the stale one in the loop, next to the two values
    // that never name a file.
    const HANDLE file = open("x.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(file), 0x10000u) << "handles are small integers";
    ASSERT_TRUE(CloseHandle(file));

    // Starts at 99 so that the first pass shows WriteFile setting the count to 0 even when it
    // fails.
    DWORD count = 99;
    char byte = 0;
    for (const HANDLE bad : {file, INVALID_HANDLE_VALUE, HANDLE(nullptr)}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_FALSE(WriteFile(bad, "a", 1, &count, nullptr));
        EXPECT_EQ(count, 0u);
        EXPECT_FALSE(ReadFile(bad, &byte, 1, &count, nullptr));
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        BY_HANDLE_FILE_INFORMATION information{};
        EXPECT_FALSE(GetFileInformationByHandle(bad, &information));
        EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_FALSE(FlushFileBuffers(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST_F(FileApi, FileInformationTellsAFileApartFromItsReplacement)
{
    folder.write("cache.bin", "first");
    // Opens by name on every call and therefore describes whichever file holds that name at the
    // moment. The handle is closed before returning, so it does not stand in the way of the later
    // changes.
    const auto informationOf = [&](const char* relative) {
        BY_HANDLE_FILE_INFORMATION information{};
        const HANDLE file = open(relative, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
        EXPECT_TRUE(GetFileInformationByHandle(file, &information)) << relative;
        CloseHandle(file);
        return information;
    };
    // Identity is the volume serial number together with both halves of the file index. Name, size
    // and times play no part.
    const auto sameFile = [](const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
        return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
               a.nFileIndexLow == b.nFileIndexLow;
    };
    const BY_HANDLE_FILE_INFORMATION first = informationOf("cache.bin");
    EXPECT_EQ(first.dwFileAttributes, DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(first.nFileSizeHigh, 0u);
    EXPECT_EQ(first.nFileSizeLow, 5u);
    EXPECT_EQ(first.nNumberOfLinks, 1u);

    // Written again in place, the file stays itself; a file renamed into its place is another.
    std::ofstream(folder.path() / "cache.bin", std::ios::app) << " and more";
    const BY_HANDLE_FILE_INFORMATION grown = informationOf("cache.bin");
    EXPECT_TRUE(sameFile(grown, first));
    // The 5 bytes of "first" and the 9 of " and more".
    EXPECT_EQ(grown.nFileSizeLow, 14u);
    // The replacement is created while cache.bin still exists, so the two must have different
    // identities. Deleting first could let the file system reuse the old index.
    folder.write("cache.new", "other");
    std::filesystem::rename(folder.path() / "cache.new", folder.path() / "cache.bin");
    const BY_HANDLE_FILE_INFORMATION replaced = informationOf("cache.bin");
    EXPECT_FALSE(sameFile(replaced, first));
    // The size is again 5, as it was at first, so size alone would not reveal the replacement.
    EXPECT_EQ(replaced.nFileSizeLow, 5u);

    const HANDLE file = open("cache.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    // The handle is valid here, which leaves the null output pointer as the only reason to fail.
    EXPECT_FALSE(GetFileInformationByHandle(file, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(file);
}

TEST_F(FileApi, AccessNotAskedForIsDenied)
{
    folder.write("x.txt", "abc");
    // Each handle gets only one kind of access, and the test then tries the other kind on it.
    const HANDLE reader = open("x.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    const HANDLE writer = open("y.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
    DWORD count = 0;
    char byte = 0;
    EXPECT_FALSE(WriteFile(reader, "a", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Cleared so that the error left by the refused write cannot satisfy the check after the read.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
    CloseHandle(writer);
    EXPECT_EQ(folder.read("x.txt"), "abc");
}

// The calls build on each other, as each one starts from the position the last one left.
TEST_F(FileApi, FilePointerMovesLikeWindows)
{
    folder.write("x.bin", "0123456789");
    const HANDLE file = open("x.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    // Three back from the end of 10 bytes is position 7, so the read below returns the last three
    // and stops at the end.
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
    EXPECT_EQ(readAll(file), "789");
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
    // Relative to the 2 set just before, hence 3.
    EXPECT_EQ(SetFilePointer(file, 1, nullptr, FILE_CURRENT), 3u);
    LONG high = 1;
    // The two halves form one 64-bit distance, 1 * 2^32 + 0. The return value is only the low half
    // of the new position, 0, and the high half comes back through the pointer. Moving far past
    // the end of a 10-byte file is allowed.
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u) << "a high part of 1 is 4 GiB";
    EXPECT_EQ(high, 1);
    // Returns to the start, so that the failed move below has a known position to leave unchanged.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);

    // A position before the start is refused. The return value is also a possible low half, which
    // is why the last error is checked too.
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 0u) << "a failed move leaves the pointer";
    CloseHandle(file);
}

TEST_F(FileApi, SuccessfulCallsLeaveTheLastError)
{
    // The file does not exist yet, so OPEN_ALWAYS has to create it, and even then no error may be
    // recorded on the way.
    SetLastError(ERROR_FILE_NOT_FOUND);
    const HANDLE file = open("x.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(write(file, "x"));
    EXPECT_NE(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileApi, CreatesIntoAnExistingFolderOfOtherCase)
{
    folder.makeFolder("Data");
    // The folder is found under its existing spelling, while the new file takes the name as given.
    // The last check makes sure that no second folder "data" appears beside "Data".
    const HANDLE file = open("data\\shaders.cache", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Data" / "shaders.cache"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
}
