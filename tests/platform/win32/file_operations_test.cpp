#include "platform/win32/file_api.h"

#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class FileOperations : public testing::Test {
protected:
    std::string windowsPath(const std::string& relative) const
    {
        return win32::toDrivePath(folder.host()) + "\\" + relative;
    }
    void expectFailure(BOOL result, DWORD error) const
    {
        EXPECT_FALSE(result);
        EXPECT_EQ(GetLastError(), error);
        SetLastError(ERROR_SUCCESS);
    }

    TempFolder folder;
};

} // namespace

TEST_F(FileOperations, CreateDirectory)
{
    EXPECT_TRUE(CreateDirectoryA(windowsPath("OldLogs").c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "OldLogs"));
    expectFailure(CreateDirectoryA(windowsPath("oldlogs").c_str(), nullptr), ERROR_ALREADY_EXISTS);
    expectFailure(CreateDirectoryA(windowsPath("missing\\OldLogs").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileOperations, CopyFile)
{
    folder.write("game.log", "log text");
    folder.write("OldLogs/kept.log", "older");
    folder.write("OldLogs/replaced.log", "older");
    EXPECT_TRUE(CopyFileA(windowsPath("game.log").c_str(), windowsPath("oldlogs\\2026-1-2_3-4-5_game.log").c_str(), FALSE));
    EXPECT_EQ(folder.read("OldLogs/2026-1-2_3-4-5_game.log"), "log text");
    EXPECT_TRUE(CopyFileA(windowsPath("game.log").c_str(), windowsPath("OldLogs\\replaced.log").c_str(), FALSE));
    EXPECT_EQ(folder.read("OldLogs/replaced.log"), "log text");

    expectFailure(CopyFileA(windowsPath("game.log").c_str(), windowsPath("OldLogs\\kept.log").c_str(), TRUE),
                  ERROR_FILE_EXISTS);
    EXPECT_EQ(folder.read("OldLogs/kept.log"), "older");
    expectFailure(CopyFileA(windowsPath("missing.log").c_str(), windowsPath("copy.log").c_str(), FALSE),
                  ERROR_FILE_NOT_FOUND);
    expectFailure(CopyFileA(windowsPath("game.log").c_str(), windowsPath("GAME.log").c_str(), FALSE),
                  ERROR_SHARING_VIOLATION);
    EXPECT_EQ(folder.read("game.log"), "log text") << "copying a file onto itself keeps it";
}

TEST_F(FileOperations, DeleteFile)
{
    folder.write("game.log_ERROR", "x");
    folder.write("held.log", "x");
    folder.makeFolder("Folder");
    EXPECT_TRUE(DeleteFileA(windowsPath("GAME.LOG_error").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "game.log_ERROR"));
    expectFailure(DeleteFileA(windowsPath("game.log_ERROR").c_str()), ERROR_FILE_NOT_FOUND);
    expectFailure(DeleteFileA(windowsPath("folder").c_str()), ERROR_ACCESS_DENIED);

    const HANDLE held = CreateFileA(windowsPath("held.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    expectFailure(DeleteFileA(windowsPath("held.log").c_str()), ERROR_SHARING_VIOLATION);
    CloseHandle(held);
    EXPECT_TRUE(DeleteFileA(windowsPath("held.log").c_str()));
}
