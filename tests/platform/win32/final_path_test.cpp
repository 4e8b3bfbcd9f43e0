/*
 * Checks how finalPath follows symbolic links and gives the result as a Windows-form path. Links
 * of several kinds are made in a temporary folder, and a table pairs each path with the path its
 * chain ends at. A second part repeats two lookups from a current directory, with relative input.
 */
#include "platform/win32/final_path.h"

#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(FinalPath, LinksLeadToTheEndOfTheirChainAndOtherPathsStayAsTheyAre)
{
    TempFolder folder;
    folder.write("Configs/proData.xml", "x");
    folder.write("Elsewhere/real.xml", "x");
    const std::filesystem::path configs = folder.path() / "Configs";
    std::filesystem::create_symlink("../Elsewhere/real.xml", configs / "relative.xml");
    std::filesystem::create_symlink(folder.path() / "Elsewhere/real.xml", configs / "absolute.xml");
    std::filesystem::create_symlink("relative.xml", configs / "chain.xml");
    // The target does not exist; the link is still followed, so a file written there lands where
    // the link points.
    std::filesystem::create_symlink("../Elsewhere/new.xml", configs / "dangling.xml");
    // This chain has no end, so the path is expected back as it was given.
    std::filesystem::create_symlink("loop.xml", configs / "loop.xml");
    const std::string root = win32::toDrivePath(folder.host()) + "\\";
    // A relative target is joined to the folder of its link and the ".." stays in the result,
    // while an absolute target replaces the whole path.
    const struct {
        const char* path;
        std::string finalPath;
    } cases[] = {
        {"Configs\\proData.xml", root + "Configs\\proData.xml"},
        {"Configs\\missing.xml", root + "Configs\\missing.xml"},
        {"Configs\\relative.xml", root + "Configs\\..\\Elsewhere\\real.xml"},
        {"configs\\ABSOLUTE.xml", root + "Elsewhere\\real.xml"},
        {"Configs\\chain.xml", root + "Configs\\..\\Elsewhere\\real.xml"},
        {"Configs\\dangling.xml", root + "Configs\\..\\Elsewhere\\new.xml"},
        {"Configs\\loop.xml", root + "Configs\\loop.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::finalPath(root + c.path), c.finalPath) << c.path;

    CurrentDirectoryGuard keep;
    std::filesystem::current_path(folder.path());
    // A relative path that is no link stays relative, but following a link yields a full path.
    EXPECT_EQ(win32::finalPath("Configs\\proData.xml"), "Configs\\proData.xml");
    EXPECT_EQ(win32::finalPath("Configs\\relative.xml"), root + "Configs\\..\\Elsewhere\\real.xml");
}

} // namespace
