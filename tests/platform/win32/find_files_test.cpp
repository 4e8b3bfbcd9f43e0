/*
 * Checks searches with FindFirstFileA, FindNextFileA and FindClose over a small temporary folder.
 * The fixture fills the folder, and a helper runs a whole search and returns the names in order,
 * so that tests can compare plain lists. Further tests look at attributes and sizes, at the errors
 * for failed searches and at the use of a closed handle.
 */
#include "platform/win32/find_files.h"

#include "platform/win32/close_handle.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FindFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The four files have sizes 2, 1, 5 and 0, which lets the size check notice entries that
        // were mixed up.
        folder.write("b.txt", "bb");
        folder.write("A.txt", "a");
        folder.write("noext", "12345");
        folder.write("readme.md");
        folder.makeFolder("Sub");
    }

    // The names a search finds, in the order it returns them.
    static std::vector<std::string> namesFound(const std::string& pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data {};
        const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
        // No handle was given, so there is nothing to close. A search without matches and one that
        // failed for another reason both give an empty list.
        if (search == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFileA has already filled in the first entry, so it must be stored before asking
        // for the next.
        do
            names.emplace_back(data.cFileName);
        while (FindNextFileA(search, &data));
        // Tells a search that ran to its end from one broken off by an error. It is read before
        // FindClose, which could change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(search));
        return names;
    }

    TempFolder folder;
    CurrentDirectoryGuard keep;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(FindFiles, AllEntriesComeSortedWithTheirAttributesAndSizes)
{
    // The pattern has no folder part, so it is searched for in the current directory.
    std::filesystem::current_path(folder.path());
    // The order is by byte value, with capitals before small letters: "Sub" comes before "b.txt".
    EXPECT_EQ(namesFound("*.*"), (Names {".", "..", "A.txt", "Sub", "b.txt", "noext", "readme.md"}));

    WIN32_FIND_DATAA data {};
    const HANDLE search = FindFirstFileA("*.*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::pair<DWORD, DWORD>> attributesAndSizes;
    do
        attributesAndSizes.emplace_back(data.dwFileAttributes, data.nFileSizeLow);
    while (FindNextFileA(search, &data));
    FindClose(search);
    // In the order of the names above: the two dot folders, A.txt, Sub, b.txt, noext and
    // readme.md. Folders report a size of 0.
    const std::vector<std::pair<DWORD, DWORD>> expected = {
        {FILE_ATTRIBUTE_DIRECTORY, 0}, {FILE_ATTRIBUTE_DIRECTORY, 0}, {FILE_ATTRIBUTE_NORMAL, 1},
        {FILE_ATTRIBUTE_DIRECTORY, 0}, {FILE_ATTRIBUTE_NORMAL, 2},    {FILE_ATTRIBUTE_NORMAL, 5},
        {FILE_ATTRIBUTE_NORMAL, 0},
    };
    EXPECT_EQ(attributesAndSizes, expected);
}

TEST_F(FindFiles, PatternsMatchLikeWindows)
{
    const std::string root = win32::toDrivePath(folder.host()) + "\\";
    struct Case {
        std::string pattern;
        Names names;
    };
    // As on Windows, ".*" also matches a name without a dot, which is why "noext.*" finds noext
    // and "*.*" finds everything. An empty folder still lists its two dot entries, and a name
    // without wildcards is found in its real case.
    const Case cases[] = {
        {root + "*", {".", "..", "A.txt", "Sub", "b.txt", "noext", "readme.md"}},
        {root + "*.txt", {"A.txt", "b.txt"}},
        {root + "?.TXT", {"A.txt", "b.txt"}},
        {root + "noext.*", {"noext"}},
        {root + "READ*.m?", {"readme.md"}},
        {root + "sub", {"Sub"}},
        {root + "SUB\\*.*", {".", ".."}},
        {root + "*e*", {"noext", "readme.md"}},
        {root + "*.xml", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesFound(c.pattern), c.names) << c.pattern;
}

TEST_F(FindFiles, FailuresTellAMissingNameFromAMissingFolder)
{
    const std::string root = win32::toDrivePath(folder.host()) + "\\";
    WIN32_FIND_DATAA data {};
    EXPECT_EQ(FindFirstFileA((root + "*.xml").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Here the folder to search is missing, not just a match inside it, so the error differs.
    EXPECT_EQ(FindFirstFileA((root + "missing\\*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FindFiles, SearchHandlesCloseOnce)
{
    WIN32_FIND_DATAA data {};
    const HANDLE search = FindFirstFileA((win32::toDrivePath(folder.host()) + "\\*.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(search));
    // A closed handle must be recognised as such, both by a second close and by an attempt to go
    // on searching.
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}
