/*
 * Checks the text lines and the report files of DebugStats. A line given to addLine goes to the
 * page that shows the current group: setPageGroup ties a page to a group, and a GroupScope makes a
 * group current until the scope ends, so a test needs both before its lines land anywhere. The
 * dump tests register handlers under a name and read back the file they wrote in a temporary
 * folder.
 */
#include "core/debug_stats.h"

#include "core/file_writer.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The stat tables are process-wide: every test starts with empty pages and no page
// showing a group, and works on groups of its own.
class DebugStatsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Groups stay registered, as nothing here removes them; -1 just ties a page to no group.
    static void reset()
    {
        for (int page = 0; page < DebugStats::pageCount; ++page)
            DebugStats::setPageGroup(page, -1);
        DebugStats::clearLines();
    }

    static std::vector<std::u16string> lines(int page)
    {
        std::vector<std::u16string> out;
        for (std::uint32_t i = 0; i < DebugStats::lineCount(page); ++i)
            out.emplace_back(DebugStats::line(page, i));
        return out;
    }
};

TEST_F(DebugStatsTest, RegisteringAKnownGroupReturnsItsIndex)
{
    EXPECT_EQ(DebugStats::findGroup("groups-a"), -1);
    const int a = DebugStats::registerGroup("groups-a");
    const int b = DebugStats::registerGroup("groups-b");
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(DebugStats::registerGroup("groups-a"), a);
    EXPECT_EQ(DebugStats::findGroup("groups-b"), b);
}

TEST_F(DebugStatsTest, AGroupScopeSelectsThePageOfItsGroup)
{
    const int shown = DebugStats::registerGroup("pages-shown");
    const int hidden = DebugStats::registerGroup("pages-hidden");
    DebugStats::setPageGroup(1, shown);
    EXPECT_EQ(DebugStats::currentPage(), -1);
    {
        DebugStats::GroupScope outer(shown);
        EXPECT_EQ(DebugStats::currentPage(), 1);
        {
            DebugStats::GroupScope inner(hidden);
            EXPECT_EQ(DebugStats::currentPage(), -1);
        }
        EXPECT_EQ(DebugStats::currentPage(), 1);
    }
    EXPECT_EQ(DebugStats::currentPage(), -1) << "back to the start group, which no page shows";
}

TEST_F(DebugStatsTest, AnUnknownGroupIsShownOnNoPage)
{
    // findGroup gives -1, the same number that reset() stored for the pages, yet a page without a
    // group must not count as showing this one.
    DebugStats::GroupScope scope(DebugStats::findGroup("never registered"));
    EXPECT_EQ(DebugStats::currentPage(), -1);
    DebugStats::addLine("dropped", 1);
    EXPECT_EQ(DebugStats::lineCount(0), 0u);
}

TEST_F(DebugStatsTest, LinesOfEveryKind)
{
    const int group = DebugStats::registerGroup("lines");
    DebugStats::setPageGroup(2, group);
    DebugStats::GroupScope scope(group);
    const float three[3] = {1.0f, -2.5f, 0.125f};
    const float four[4] = {0.0f, 1.0f, 2.0f, 3.0f};
    DebugStats::addLine("dips/f", 42);
    DebugStats::addLine("ms", 2.5f);
    DebugStats::addLine("pos", three);
    DebugStats::addLine("color", four);
    DebugStats::addLine("name", u"t\u00e9x");
    DebugStats::addLine("a label longer than twenty", -7);
    // A label is padded with spaces to 20 characters, and a tab precedes each value: "ms" gets 18
    // spaces. The last label has 26 characters and is kept whole.
    EXPECT_EQ(lines(2), (std::vector<std::u16string>{
                            u"dips/f              \t42",
                            u"ms                  \t2.500",
                            u"pos                 \t1.000\t-2.500\t0.125",
                            u"color               \t0.000\t1.000\t2.000\t3.000",
                            u"name                \tt\u00e9x",
                            u"a label longer than twenty\t-7",
                        }));
}

TEST_F(DebugStatsTest, FullPagesAndLongLinesAreCut)
{
    const int group = DebugStats::registerGroup("full");
    DebugStats::setPageGroup(0, group);
    DebugStats::GroupScope scope(group);
    // The padded label and its tab take 21 characters before the 100 that follow. The cut text is
    // lineLength - 1 long, which leaves room for the closing zero.
    DebugStats::addLine("long", std::u16string(100, u'x').c_str());
    EXPECT_EQ(std::u16string(DebugStats::line(0, 0)).size(), DebugStats::lineLength - 1);
    // With the long line at index 0, line i lands at index i. The page takes 32 lines, so 31 is
    // the last number kept and 32 to 39 are dropped.
    for (int i = 1; i < 40; ++i)
        DebugStats::addLine("n", i);
    EXPECT_EQ(DebugStats::lineCount(0), DebugStats::maxLinesPerPage);
    EXPECT_EQ(std::u16string(DebugStats::line(0, 31)), u"n                   \t31");
    EXPECT_EQ(DebugStats::line(0, 32), nullptr);

    DebugStats::clearLines();
    EXPECT_EQ(DebugStats::lineCount(0), 0u);
}

class DumpTest : public ::testing::Test {
protected:
    // dump() writes to a bare file name, so the current directory decides where the reports go.
    void SetUp() override { std::filesystem::current_path(folder.path()); }

    CurrentDirectoryGuard directory;
    TempFolder folder;
};

void writeFirst(core::FileWriter* out)
{
    *out << "first " << 1 << "\n";
}

void writeSecond(core::FileWriter* out)
{
    *out << "second\n";
}

TEST_F(DumpTest, EachHandlerOfTheNameWritesTheReportInTurn)
{
    // Longer than the new report, so leftovers of the old text would show if the file were not
    // emptied first.
    folder.write("twiceDump.txt", "an old and longer report");
    DebugStats::registerDump("once", writeFirst);
    DebugStats::registerDump("twice", writeFirst);
    DebugStats::registerDump("twice", writeSecond);

    DebugStats::dump("once");
    EXPECT_EQ(folder.read("onceDump.txt"), "first 1\n");
    DebugStats::dump("twice");
    EXPECT_EQ(folder.read("twiceDump.txt"), "second\n") << "the later handler's text remains";

    DebugStats::dump("nobody");
    EXPECT_FALSE(std::filesystem::exists(folder.host("nobodyDump.txt")));
}

} // namespace
