/*
 * Checks that a path is cut into folder, name and extension without losing a character, and that
 * unique names count upwards in base 36 from a seed kept between calls.
 */
#include "core/split_path.h"
#include "core/unique_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(SplitPath, CutsFolderNameAndExtension)
{
    // The folder runs through the last slash of either kind, and the extension starts at the last
    // dot after it. In dir.d/file the dot lies in the folder, so there is no extension.
    const struct {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"data\\tex/stone.big.dds", "data\\tex/", "stone.big", ".dds"},
        {"readme", "", "readme", ""},
        {".profile", "", "", ".profile"},
        {"dir.d/file", "dir.d/", "file", ""},
        {"a/b\\c", "a/b\\", "c", ""},
        {"folder\\", "folder\\", "", ""},
        {"file.", "", "file", "."},
        {"", "", "", ""},
        {"res://Configs/proData.xml", "res://Configs/", "proData", ".xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The old contents show that empty parts are written too.
        std::string dir = "old", name = "old", ext = "old";
        QEL::splitPath(c.path, &dir, &name, &ext);
        EXPECT_EQ(dir, c.dir);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.ext);
        EXPECT_EQ(dir + name + ext, c.path);
    }
}

TEST(SplitPath, NullOutputsAreSkipped)
{
    std::string name;
    QEL::splitPath("a/b.c", nullptr, &name, nullptr);
    EXPECT_EQ(name, "b");
}

TEST(UniqueName, CountsInBase36FromTheSeed)
{
    // A value of 0 or more sets the seed and returns no name; a negative one returns the next
    // name.
    EXPECT_EQ(QEL::createUniqueName(5), "");
    EXPECT_EQ(QEL::createUniqueName(-1), "u5");

    QEL::createUniqueName(0);
    std::vector<std::string> names;
    for (int i = 0; i < 37; ++i)
        names.push_back(QEL::createUniqueName(-7));
    EXPECT_EQ(names[0], "u0");
    EXPECT_EQ(names[9], "u9");
    EXPECT_EQ(names[10], "ua");
    EXPECT_EQ(names[35], "uz");
    EXPECT_EQ(names[36], "u10");

    // The next value is 2147483648, so the counter must not wrap as an int would.
    QEL::createUniqueName(INT_MAX);
    EXPECT_EQ(QEL::createUniqueName(-1), "uzik0zj");
    EXPECT_EQ(QEL::createUniqueName(-1), "uzik0zk"); // names stay distinct past the largest int
}

} // namespace
