/*
 * Changes the current directory through the Windows calls and compares it with what those calls
 * and std::filesystem report afterwards. The directory belongs to the whole process, so the
 * fixture holds a guard beside its temporary folder. Paths are given either in drive form, made by
 * win32::toDrivePath, or relative to a directory set earlier in the same test.
 */
#include "platform/win32/current_directory.h"

#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CurrentDirectory : public testing::Test {
protected:
    // On success the call returns the length without the NUL, which must agree with the text in
    // the buffer.
    std::string current()
    {
        char buffer[MAX_PATH] = {};
        const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
        EXPECT_EQ(length, std::strlen(buffer));
        return buffer;
    }

    // Members are destroyed in reverse order, so the destructor of folder runs before that of
    // keep. Swapping the two lines would swap that order.
    CurrentDirectoryGuard keep;
    TempFolder folder;
};

} // namespace

TEST_F(CurrentDirectory, IsReportedInDriveForm)
{
    folder.makeFolder("Games/Tavrun");
    ASSERT_TRUE(SetCurrentDirectoryA(win32::toDrivePath(folder.host("Games/Tavrun")).c_str()));
    EXPECT_EQ(current(), win32::toDrivePath(folder.host()) + "\\Games\\Tavrun");
    // The root keeps its backslash, while the deeper folder above is reported without one at its
    // end.
    ASSERT_TRUE(SetCurrentDirectoryA("Z:\\"));
    EXPECT_EQ(current(), "Z:\\");
}

TEST_F(CurrentDirectory, ChangesRelativelyAndWithoutRegardToCase)
{
    folder.makeFolder("Data/Maps");
    ASSERT_TRUE(SetCurrentDirectoryA(win32::toDrivePath(folder.host()).c_str()));
    ASSERT_TRUE(SetCurrentDirectoryA("data\\MAPS"));
    // The process must end up under the spelling on disk, not under the one passed in.
    EXPECT_EQ(std::filesystem::current_path(), folder.path() / "Data/Maps");
    ASSERT_TRUE(SetCurrentDirectoryA(".."));
    EXPECT_EQ(std::filesystem::current_path(), folder.path() / "Data");
}

TEST_F(CurrentDirectory, ASmallBufferGetsTheSizeNeeded)
{
    ASSERT_TRUE(SetCurrentDirectoryA(win32::toDrivePath(folder.host()).c_str()));
    const std::string expected = win32::toDrivePath(folder.host());
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // A buffer that is too small yields the size to allocate, with the NUL counted, and stays
    // untouched. Success returns one less, so a caller tells the two apart by comparing the result
    // with its buffer size.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), expected.size() + 1);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), expected.size() + 1);
    std::string exact(expected.size() + 1, '\0');
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(exact.size()), exact.data()), expected.size());
    EXPECT_EQ(exact.c_str(), expected);
}

TEST_F(CurrentDirectory, FailsOnAMissingFolderAndStaysWhereItWas)
{
    // The paths below are relative, so they are looked up in this folder.
    ASSERT_TRUE(SetCurrentDirectoryA(win32::toDrivePath(folder.host()).c_str()));
    folder.write("file.txt");
    struct Case {
        const char* path;
        DWORD error;
    };
    // The error depends on which part is at fault: a missing last name is ERROR_FILE_NOT_FOUND,
    // while a missing folder or a file in the middle of the path is ERROR_PATH_NOT_FOUND.
    const Case cases[] = {
        {"missing", ERROR_FILE_NOT_FOUND},
        {"missing\\deeper", ERROR_PATH_NOT_FOUND},
        {"file.txt\\deeper", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(SetCurrentDirectoryA(c.path)) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    EXPECT_EQ(std::filesystem::current_path(), folder.path());
}

TEST_F(CurrentDirectory, SuccessLeavesTheLastError)
{
    SetLastError(ERROR_ACCESS_DENIED);
    ASSERT_TRUE(SetCurrentDirectoryA(win32::toDrivePath(folder.host()).c_str()));
    char buffer[MAX_PATH];
    EXPECT_NE(GetCurrentDirectoryA(MAX_PATH, buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
