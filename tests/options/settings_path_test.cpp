/*
 * Checks how the path of the settings file is chosen: the player's copy below the documents folder
 * if something exists there, otherwise the copy shipped with the installation. The fixture lays
 * out both places in a temporary folder, enters the installation folder and then asks for the
 * path, in that order, because the folder name looked up under Documents is taken from the current
 * directory. Layouts are written with host paths, while the expected player paths are in drive
 * form with backslashes.
 */
#include "options/settings_path.h"

#include "platform/win32/win32_test.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(PlayerFolderName, IsTheLastComponentOfTheInstallationFolder)
{
    // Doubled and trailing separators add no component of their own, so "C:\\Games\\Ravod\\" still
    // gives Ravod. A bare drive and an empty string have no component at all and give the fallback
    // name Zorvan.
    const struct {
        const char* currentDirectory;
        const char* folder;
    } cases[] = {
        {"C:\\Games\\Ravod", "Tavrun\\Ravod"},
        {"C:\\Game", "Tavrun\\Game"},
        {"C:\\Games\\Ravod\\", "Tavrun\\Ravod"},
        {"C:\\Games\\\\Ravod", "Tavrun\\Ravod"},
        {"C:\\\\Games\\Ravod\\\\", "Tavrun\\Ravod"},
        {"C:\\", "Tavrun\\Zorvan"},
        {"C:", "Tavrun\\Zorvan"},
        {"", "Tavrun\\Zorvan"},
        {"Z:\\home\\ann\\Games\\Quorthal", "Tavrun\\Quorthal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playerFolderName(c.currentDirectory), c.folder) << c.currentDirectory;
}

// The drive form of a Linux path, as the system's file functions report it.
std::string driveForm(std::string hostPath)
{
    for (char& c : hostPath)
        if (c == '/')
            c = '\\';
    return "Z:" + hostPath;
}

constexpr const char* shippedCopy = "Configs\\proData.xml";

class SettingsPathTest : public ::testing::Test {
protected:
    enum class PlayerCopy { missing, file, folder };

    // Lays out <temp>/Docs and the installation folder <temp>/<install>, enters the latter and
    // chooses the path.
    std::string choose(bool documentsKnown, const std::string& playerFolder, PlayerCopy copy,
                       const std::string& install = "Games/Ravod")
    {
        temp.makeFolder("Docs");
        temp.write(install + "/Configs/proData.xml", "<root/>");
        const std::string playerCopy = "Docs/My Games/Tavrun/" + playerFolder + "/save/default/proData.xml";
        if (copy == PlayerCopy::file)
            temp.write(playerCopy, "<root/>");
        else if (copy == PlayerCopy::folder)
            temp.makeFolder(playerCopy);
        std::filesystem::current_path(temp.path() / install);
        // The override must still be alive while the path is chosen; it ends on return. An empty
        // optional stands for a system that reports no documents folder.
        win32_test::ScopedDocumentsFolder documents(documentsKnown ? std::optional(temp.host("Docs")) : std::nullopt);
        return chooseSettingsPath();
    }

    std::string playerCopyPath(const std::string& playerFolder) const
    {
        return driveForm(temp.host("Docs")) + "\\My Games\\Tavrun\\" + playerFolder + "\\save\\default\\proData.xml";
    }

    TempFolder temp;
    // Declared after temp and therefore destroyed before it, at a time when choose() has left the
    // current directory inside temp's folder.
    CurrentDirectoryGuard keepDirectory;
};

TEST_F(SettingsPathTest, PlayerCopyIsUsedWhenItExists)
{
    EXPECT_EQ(choose(true, "Ravod", PlayerCopy::file), playerCopyPath("Ravod"));
}

TEST_F(SettingsPathTest, AFolderInPlaceOfThePlayerCopyCountsAsPresent)
{
    EXPECT_EQ(choose(true, "Ravod", PlayerCopy::folder), playerCopyPath("Ravod"));
}

TEST_F(SettingsPathTest, ShippedCopyWhenThePlayerCopyIsMissing)
{
    EXPECT_EQ(choose(true, "Ravod", PlayerCopy::missing), shippedCopy);
    // Nothing was created on the way.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Docs/My Games"));
}

TEST_F(SettingsPathTest, ShippedCopyWhenThereIsNoDocumentsFolder)
{
    // The player copy is on disk here, so the missing documents folder alone decides the result.
    EXPECT_EQ(choose(false, "Ravod", PlayerCopy::file), shippedCopy);
}

TEST_F(SettingsPathTest, PlayerCopyOfAnotherInstallationFolderIsNotUsed)
{
    EXPECT_EQ(choose(true, "Other", PlayerCopy::file), shippedCopy);
}

TEST_F(SettingsPathTest, DriveRootUsesTheFallbackFolderName)
{
    temp.write("Docs/My Games/Tavrun/Zorvan/save/default/proData.xml", "<root/>");
    win32_test::ScopedDocumentsFolder documents(temp.host("Docs"));
    // In drive form the host's root has nothing after the drive, so the fallback name is used.
    std::filesystem::current_path("/");
    EXPECT_EQ(chooseSettingsPath(), playerCopyPath("Zorvan"));
}

} // namespace
