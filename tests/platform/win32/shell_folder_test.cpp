/*
 * Checks the folder SHGetFolderPathA answers for CSIDL_PERSONAL as its sources change: a folder
 * set by the test, XDG_DOCUMENTS_DIR in the environment, the user-dirs.dirs file, then Documents
 * under HOME. The fixture points HOME at a fresh temporary folder and removes XDG_DOCUMENTS_DIR,
 * so the settings of the machine stay out of the results. Tests add or remove sources in nested
 * scopes and compare the answer with a drive path.
 */
#include "platform/win32/shell_folder.h"

#include "platform/win32/path_translation.h"
#include "platform/win32/win32_test.h"
#include "tests/platform/win32/scoped_environment.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class DocumentsFolder : public testing::Test {
protected:
    std::optional<std::string> documents()
    {
        char buffer[MAX_PATH] = {};
        if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buffer)))
            return std::nullopt;
        return std::string(buffer);
    }
    std::string drive(const std::string& relative) const { return win32::toDrivePath(home.host(relative)); }

    // Declared before homeVariable, whose initialiser reads it; members are destroyed in reverse,
    // so HOME is restored before the folder is removed.
    TempFolder home;
    ScopedEnvironment homeVariable{"HOME", home.host()};
    ScopedEnvironment documentsVariable{"XDG_DOCUMENTS_DIR", std::nullopt};
};

} // namespace

TEST_F(DocumentsFolder, IsDocumentsInTheHomeFolderWithoutXdgSettings)
{
    EXPECT_EQ(documents(), drive("Documents"));
}

TEST_F(DocumentsFolder, FollowsTheUserDirsFile)
{
    // The later entry wins over Dokumente although it is indented, and its trailing slash is
    // dropped.
    home.write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                         "  XDG_DOCUMENTS_DIR=\"$HOME/Papiere/\"\n");
    EXPECT_EQ(documents(), drive("Papiere"));
}

TEST_F(DocumentsFolder, TheEnvironmentComesFirst)
{
    home.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    {
        ScopedEnvironment variable("XDG_DOCUMENTS_DIR", "$HOME/Mine");
        EXPECT_EQ(documents(), drive("Mine"));
    }
    {
        ScopedEnvironment variable("XDG_DOCUMENTS_DIR", "/srv/docs");
        EXPECT_EQ(documents(), "Z:\\srv\\docs");
    }
    {
        // Not a folder by the XDG rules: the next source answers.
        ScopedEnvironment variable("XDG_DOCUMENTS_DIR", "relative/docs");
        EXPECT_EQ(documents(), drive("Dokumente"));
    }
}

TEST_F(DocumentsFolder, FailsWithoutAHomeFolder)
{
    ScopedEnvironment noHome("HOME", std::nullopt);
    EXPECT_EQ(documents(), std::nullopt);
    // An absolute path needs no home folder, so the call succeeds again while HOME is still unset.
    ScopedEnvironment variable("XDG_DOCUMENTS_DIR", "/srv/docs");
    EXPECT_EQ(documents(), "Z:\\srv\\docs");
}

TEST_F(DocumentsFolder, TestsCanSetItOrTakeItAway)
{
    {
        // The doubled slash and the trailing one both disappear in the drive path.
        win32_test::ScopedDocumentsFolder set("/data/ann//docs/");
        EXPECT_EQ(documents(), "Z:\\data\\ann\\docs");
    }
    {
        win32_test::ScopedDocumentsFolder none(std::nullopt);
        EXPECT_EQ(documents(), std::nullopt);
    }
    EXPECT_EQ(documents(), drive("Documents"));
}

TEST_F(DocumentsFolder, RefusesOtherFoldersAndPathsTooLong)
{
    char buffer[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x1a, nullptr, SHGFP_TYPE_CURRENT, buffer), E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
    // One slash and MAX_PATH letters are already longer than the buffer, before the drive and the
    // terminator are counted.
    win32_test::ScopedDocumentsFolder tooLong("/" + std::string(MAX_PATH, 'd'));
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buffer), E_FAIL);
}
