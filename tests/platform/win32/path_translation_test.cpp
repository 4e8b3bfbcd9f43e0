/*
 * Checks the translation between Windows-form paths and host paths in both directions. The fixture
 * makes a small tree whose names mix capitals and small letters, and the tests ask for it in other
 * spellings, expecting the real names back. They cover relative paths, the drive letter and
 * missing components, and finally open translated paths with ordinary library calls.
 */
#include "platform/win32/path_translation.h"

#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using win32::toDrivePath;
using win32::toHostPath;

namespace {

class PathTranslation : public testing::Test {
protected:
    void SetUp() override
    {
        folder.write("Data/Shaders/Water.fx", "water");
        folder.write("Configs/proData.xml", "<xml/>");
    }
    // A Windows-form absolute path to something below the temporary folder.
    std::string windowsPath(const std::string& relative) const { return toDrivePath(folder.host()) + "\\" + relative; }

    TempFolder folder;
};

} // namespace

TEST_F(PathTranslation, ResolvesExistingComponentsWithoutRegardToCase)
{
    struct Case {
        const char* windowsRelative;
        const char* hostRelative;
    };
    // Components are resolved one after another, so an existing folder gets its real case even
    // when what follows is missing. A doubled separator shrinks to one, a trailing one is kept,
    // and ".." passes through without being folded away.
    const Case cases[] = {
        {"Data\\Shaders\\Water.fx", "Data/Shaders/Water.fx"},
        {"data\\shaders\\WATER.FX", "Data/Shaders/Water.fx"},
        {"DATA/Shaders\\water.fx", "Data/Shaders/Water.fx"},
        {"configs\\PRODATA.XML", "Configs/proData.xml"},
        // Missing components keep the case they were given, after the existing ones are resolved.
        {"data\\shaders.cache", "Data/shaders.cache"},
        {"data\\New\\Deeper\\file.txt", "Data/New/Deeper/file.txt"},
        {"data\\\\shaders\\", "Data/Shaders/"},
        {"data\\..\\CONFIGS", "Data/../Configs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toHostPath(windowsPath(c.windowsRelative)), folder.host(c.hostRelative)) << c.windowsRelative;
}

TEST_F(PathTranslation, PrefersTheExactNameWhenSeveralDifferOnlyInCase)
{
    // Now "Data" and "data" stand side by side, as a case-sensitive file system allows.
    folder.makeFolder("data");
    EXPECT_EQ(toHostPath(windowsPath("data")), folder.host("data"));
    EXPECT_EQ(toHostPath(windowsPath("Data")), folder.host("Data"));
    // Neither matches exactly: the first in byte order.
    EXPECT_EQ(toHostPath(windowsPath("DATA")), folder.host("Data"));
}

TEST_F(PathTranslation, RelativePathsStayRelativeToTheCurrentDirectory)
{
    CurrentDirectoryGuard keep;
    std::filesystem::current_path(folder.path());
    EXPECT_EQ(toHostPath("data\\SHADERS\\water.fx"), "Data/Shaders/Water.fx");
    // A drive letter without a separator after it does not mean the root: the rest is taken from
    // the current directory.
    EXPECT_EQ(toHostPath("Z:data"), "Data");
    // The folder "missing" does not exist, so "data" below it keeps its case although a "Data"
    // lies in the current directory.
    EXPECT_EQ(toHostPath("missing\\data"), "missing/data");
    // A bare drive names the current directory, whereas an empty path stays empty.
    EXPECT_EQ(toHostPath("Z:"), ".");
    EXPECT_EQ(toHostPath(""), "");
}

TEST_F(PathTranslation, FullHostPathsPutTheCurrentDirectoryBeforeRelativePaths)
{
    CurrentDirectoryGuard keep;
    std::filesystem::current_path(folder.path());
    // The current directory goes in front and the names still get their real case; the path in the
    // next check is already absolute and gets nothing added.
    EXPECT_EQ(win32::toHostFullPath("configs\\PRODATA.XML"), folder.host("Configs/proData.xml"));
    EXPECT_EQ(win32::toHostFullPath(windowsPath("data\\new.txt")), folder.host("Data/new.txt"));
}

TEST(PathTranslationDrive, ZIsTheLinuxRoot)
{
    EXPECT_EQ(toHostPath("Z:\\"), "/");
    EXPECT_EQ(toHostPath("z:\\"), "/");
    // A leading separator without a drive also starts at the root.
    EXPECT_EQ(toHostPath("\\"), "/");
    EXPECT_EQ(toHostPath("Z:\\TMP"), "/tmp");
    EXPECT_EQ(toDrivePath("/"), "Z:\\");
    EXPECT_EQ(toDrivePath("/home/ann/Games"), "Z:\\home\\ann\\Games");
}

TEST_F(PathTranslation, TranslatedPathsOpenWithTheCLibraryAndStreams)
{
    std::FILE* file = std::fopen(toHostPath(windowsPath("DATA\\shaders\\water.FX")).c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // One byte more than is read, all zero, so the text is terminated for the comparison below.
    char text[6] = {};
    EXPECT_EQ(std::fread(text, 1, 5, file), 5u);
    std::fclose(file);
    EXPECT_STREQ(text, "water");

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(toHostPath(windowsPath("data\\shaders.cache"))) << "cache";
    EXPECT_EQ(folder.read("Data/shaders.cache"), "cache");
}
