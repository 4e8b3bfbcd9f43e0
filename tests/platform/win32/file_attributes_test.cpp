/*
 * Checks what GetFileAttributesA reports for folders, files, a symbolic link and missing paths.
 * The entries are made in a temporary folder through host paths and then looked up through
 * Windows-form paths, some in another case, so the lookups also go through path translation. A
 * table pairs the paths with the attributes and the last error expected.
 */
#include "platform/win32/file_attributes.h"

#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

TEST(FileAttributes, TellFoldersFromFilesAndReportMissingPaths)
{
    TempFolder folder;
    folder.write("Save/default/proData.xml", "x");
    folder.write("locked.txt", "x");
    folder.write("shared.txt", "x");
    // No write bit at all: read-only for the superuser too.
    std::filesystem::permissions(folder.path() / "locked.txt", std::filesystem::perms(0444));
    // The owner's write bit is still set, so this file counts as normal although others have no
    // access.
    std::filesystem::permissions(folder.path() / "shared.txt", std::filesystem::perms(0640));
    // The link itself carries no such mode; READONLY in the table shows that its target is judged.
    std::filesystem::create_symlink("locked.txt", folder.path() / "link.txt");
    const std::string root = win32::toDrivePath(folder.host()) + "\\";
    struct Case {
        const char* relative;
        DWORD attributes;
        DWORD error;
    };
    const Case cases[] = {
        {"save", FILE_ATTRIBUTE_DIRECTORY, ERROR_SUCCESS},
        {"SAVE\\Default\\", FILE_ATTRIBUTE_DIRECTORY, ERROR_SUCCESS},
        {"save\\default\\PRODATA.xml", FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS},
        {"locked.txt", FILE_ATTRIBUTE_READONLY, ERROR_SUCCESS},
        {"shared.txt", FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS},
        {"link.txt", FILE_ATTRIBUTE_READONLY, ERROR_SUCCESS},
        {"save\\missing.xml", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {"missing\\proData.xml", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // A successful lookup is expected to leave this value, so an error from an earlier row
        // must not linger.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileAttributesA((root + c.relative).c_str()), c.attributes) << c.relative;
        EXPECT_EQ(GetLastError(), c.error) << c.relative;
    }
}
