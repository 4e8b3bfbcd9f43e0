/*
 * Checks creating folders and copying, deleting, moving and replacing files through the Windows
 * calls. Entries are prepared and inspected with host paths, while the calls under test get
 * Windows-form paths, often in another case. Refusals go through one helper that checks both the
 * result and the last error. After many of them the files are read again, because a refused
 * operation must leave its source and destination as they were.
 */
#include "platform/win32/file_api.h"

#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

class FileOperations : public testing::Test {
protected:
    std::string windowsPath(const std::string& relative) const
    {
        return win32::toDrivePath(folder.host()) + "\\" + relative;
    }
    // The Windows call is made while the arguments are evaluated, so its error is still the last
    // one when the body reads it. Clearing it afterwards keeps a later check from passing on a
    // stale value.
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
    // The names differ only in case, which counts as the same folder.
    expectFailure(CreateDirectoryA(windowsPath("oldlogs").c_str(), nullptr), ERROR_ALREADY_EXISTS);
    // Only the last component is created; a missing parent is an error.
    expectFailure(CreateDirectoryA(windowsPath("missing\\OldLogs").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileOperations, CopyFile)
{
    folder.write("game.log", "log text");
    folder.write("OldLogs/kept.log", "older");
    folder.write("OldLogs/replaced.log", "older");
    // The folder part is matched to the existing OldLogs, while the new file keeps the name it was
    // given.
    EXPECT_TRUE(CopyFileA(windowsPath("game.log").c_str(), windowsPath("oldlogs\\2026-1-2_3-4-5_game.log").c_str(), FALSE));
    EXPECT_EQ(folder.read("OldLogs/2026-1-2_3-4-5_game.log"), "log text");
    // FALSE as the last argument allows an existing destination to be overwritten; TRUE, further
    // down, refuses it.
    EXPECT_TRUE(CopyFileA(windowsPath("game.log").c_str(), windowsPath("OldLogs\\replaced.log").c_str(), FALSE));
    EXPECT_EQ(folder.read("OldLogs/replaced.log"), "log text");

    expectFailure(CopyFileA(windowsPath("game.log").c_str(), windowsPath("OldLogs\\kept.log").c_str(), TRUE),
                  ERROR_FILE_EXISTS);
    EXPECT_EQ(folder.read("OldLogs/kept.log"), "older");
    expectFailure(CopyFileA(windowsPath("missing.log").c_str(), windowsPath("copy.log").c_str(), FALSE),
                  ERROR_FILE_NOT_FOUND);
    // Both paths lead to the same file. Emptying the destination before reading the source would
    // lose the text, so the call must notice this first.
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

    // The handle shares reading but not deletion, so the file cannot be deleted until it is
    // closed.
    const HANDLE held = CreateFileA(windowsPath("held.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    expectFailure(DeleteFileA(windowsPath("held.log").c_str()), ERROR_SHARING_VIOLATION);
    CloseHandle(held);
    EXPECT_TRUE(DeleteFileA(windowsPath("held.log").c_str()));
}

TEST_F(FileOperations, MoveFileEx)
{
    folder.write("new.xml", "new");
    folder.write("old.xml", "old");
    EXPECT_TRUE(MoveFileExA(windowsPath("NEW.xml").c_str(), windowsPath("old.xml").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(folder.read("old.xml"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.xml"));
    // The flag permits replacing but does not demand it: with no file at the destination this is a
    // plain move.
    EXPECT_TRUE(MoveFileExA(windowsPath("old.xml").c_str(), windowsPath("made.xml").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(folder.read("made.xml"), "new");

    expectFailure(MoveFileExA(windowsPath("old.xml").c_str(), windowsPath("other.xml").c_str(), MOVEFILE_REPLACE_EXISTING),
                  ERROR_FILE_NOT_FOUND);
    // The source exists and the destination is free, so it is the missing flag alone that gets
    // this call refused.
    expectFailure(MoveFileExA(windowsPath("made.xml").c_str(), windowsPath("other.xml").c_str(), 0),
                  ERROR_INVALID_PARAMETER);
    EXPECT_EQ(folder.read("made.xml"), "new");
}

// The replaced file's attributes go to the file that takes its place; a read-only file, whose
// attribute binds the superuser too, a folder and a missing file are refused, and both files stay.
TEST_F(FileOperations, ReplaceFile)
{
    namespace fs = std::filesystem;
    // An owner and group the superuser may give the replaced file; anyone else keeps their own.
    const bool superuser = geteuid() == 0;
    // For the superuser these ids differ from the process's own, so a replacement that kept the
    // new file's owner or group would show up below.
    const uid_t owner = superuser ? 4321 : geteuid();
    const gid_t group = superuser ? 4322 : getegid();
    // A case without a mode has no file to replace.
    const struct {
        const char* name;
        std::optional<fs::perms> mode;
        bool replaced;
        DWORD error;
    } cases[] = {
        {"a file of mode 640", fs::perms(0640), true, ERROR_SUCCESS},
        {"a file without a write bit", fs::perms(0444), false, ERROR_ACCESS_DENIED},
        {"a missing file", std::nullopt, false, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("proData.xml.tmp", "new");
        // Unlike any mode in the table, so the mode check can tell whether the replaced file's
        // mode was carried over.
        fs::permissions(folder.path() / "proData.xml.tmp", fs::perms(0644));
        // Removes what the case before left behind; otherwise the last case would find a file.
        fs::remove(folder.path() / "proData.xml");
        if (c.mode) {
            folder.write("proData.xml", "old");
            ASSERT_EQ(chown(folder.host("proData.xml").c_str(), owner, group), 0);
            // Set after the content is written, because a file of mode 0444 could not be opened
            // for writing by an ordinary user.
            fs::permissions(folder.path() / "proData.xml", *c.mode);
        }
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(ReplaceFileA(windowsPath("proData.xml").c_str(), windowsPath("proData.xml.tmp").c_str(), nullptr, 0,
                               nullptr, nullptr),
                  c.replaced);
        EXPECT_EQ(GetLastError(), c.error);
        // Success moves the new file away from its temporary name; a refusal leaves it there for
        // another try.
        EXPECT_EQ(fs::exists(folder.path() / "proData.xml.tmp"), !c.replaced);
        if (!c.mode)
            continue;
        EXPECT_EQ(folder.read("proData.xml"), c.replaced ? "new" : "old");
        struct stat info {};
        ASSERT_EQ(stat(folder.host("proData.xml").c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also holds. Mode and owner must match in
        // both outcomes: carried over after a replacement, untouched after a refusal.
        EXPECT_EQ(fs::perms(info.st_mode & 07777), *c.mode);
        EXPECT_EQ(info.st_uid, owner);
        EXPECT_EQ(info.st_gid, group);
    }

    folder.makeFolder("Folder");
    // The last case was refused, so proData.xml.tmp is still there and only the folder can be the
    // cause of the error.
    expectFailure(ReplaceFileA(windowsPath("Folder").c_str(), windowsPath("proData.xml.tmp").c_str(), nullptr, 0,
                               nullptr, nullptr),
                  ERROR_ACCESS_DENIED);
    // No proData.xml exists at this point, yet the expected error is about the parameter: a backup
    // name is turned down before the files are looked at.
    expectFailure(ReplaceFileA(windowsPath("proData.xml").c_str(), windowsPath("proData.xml.tmp").c_str(),
                               windowsPath("backup.xml").c_str(), 0, nullptr, nullptr),
                  ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(fs::exists(folder.path() / "proData.xml.tmp"));
}
