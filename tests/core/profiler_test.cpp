/*
 * Checks frame and load timing against a clock the tests advance by hand, so expected times are
 * exact. A scope opens on a record, the clock moves, the scope closes, and the record or a written
 * file is compared. Frame scopes need a focus record to be timed, load scopes a nesting depth from
 * a console variable. Records, focus and settings outlive a single test, so tests undo or reset
 * what later checks depend on.
 */
#include "core/profiler.h"

#include "core/cvar.h"
#include "core/debug_stats.h"
#include "core/file_writer.h"
#include "core/load_profiler.h"
#include "core/profiler_cvars.h"
#include "tests/core/fake_clock.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Sets a console variable for the lifetime of the object.
class ScopedSetting {
public:
    ScopedSetting(CVar* variable, const char* value) : variable(variable)
    {
        // The old value is saved as text before it is overwritten, since setFromString takes text;
        // one path then restores a variable of whatever type.
        saved = cvarFormatValue(variable->type, &variable->stringValue, &variable->value);
        variable->setFromString(value, false);
    }
    ~ScopedSetting() { variable->setFromString(saved.c_str(), false); }

private:
    CVar* variable;
    std::string saved;
};

// Starts every test with no focus record.
class ProfilerTest : public ::testing::Test {
protected:
    // The focus is static state, so without this a focus set by one test would make scopes of the
    // next one count.
    void TearDown() override { Profiler::setFocusRecord(nullptr); }
};

TEST_F(ProfilerTest, TheOverheadIsMeasuredOnceAtStartUp)
{
    EXPECT_GE(fake_clock::readings(), 5002u) << "two readings around 5000 closings";
    EXPECT_EQ(Profiler::counterOverhead(), 0) << "a counter that stands still costs nothing";
    const std::uint64_t before = fake_clock::readings();
    Profiler::createRecord("measured once");
    EXPECT_EQ(fake_clock::readings(), before);
    // One tick is one millisecond here, so the load times below equal the ticks advanced.
    EXPECT_EQ(Profiler::frameRecord().ticksPerSecond, 1000.0f);
}

TEST_F(ProfilerTest, RecordsAreFoundByName)
{
    ProfileRecord* record = Profiler::createRecord("findable");
    EXPECT_EQ(Profiler::findRecord("findable"), record);
    EXPECT_EQ(Profiler::findRecord("frame"), &Profiler::frameRecord());
    EXPECT_EQ(Profiler::findRecord("missing"), nullptr);
    EXPECT_EQ(Profiler::recordAt(Profiler::recordCount() - 1), record);

    // Names are cut to 64 characters, so the last 16 of these 80 are lost.
    const std::string longName(80, 'n');
    EXPECT_EQ(std::string(Profiler::createRecord(longName.c_str())->name), longName.substr(0, 64));
}

TEST_F(ProfilerTest, WithoutAFocusRecordNoScopeIsTimed)
{
    ProfileRecord* record = Profiler::createRecord("unfocused");
    Profiler::beginFrame();
    {
        ProfileScope scope(record);
        fake_clock::advance(5);
    }
    Profiler::endFrame();
    EXPECT_EQ(record->lastCalls, 0u);
    std::uint32_t active = 99;
    Profiler::activeRecords(&active);
    EXPECT_EQ(active, 0u);
    // The frame itself is timed between beginFrame and endFrame even without a focus.
    EXPECT_EQ(Profiler::frameRecord().frameTicks, 5);
}

TEST_F(ProfilerTest, AveragesOverTheWindowOfTheSetting)
{
    ProfileRecord* record = nullptr;
    {
        // A record takes its window at creation, so it keeps 3 after the setting is restored.
        ScopedSetting frames(d_profilerAvgFrames, "3");
        record = Profiler::createRecord("averaged");
    }
    EXPECT_EQ(record->framesToAverage, 3u);
    EXPECT_EQ(Profiler::frameRecord().framesToAverage, 10u);
    Profiler::setFocusRecord(&Profiler::frameRecord());

    const std::int64_t frameTimes[] = {3, 6, 9, 1, 1, 1, 7};
    // The average changes when a window of three frames is full: (3 + 6 + 9) / 3 = 6 at the third
    // frame, (1 + 1 + 1) / 3 = 1 at the sixth. The 7 opens a new window and does not show yet.
    const std::int64_t averages[] = {0, 0, 6, 6, 6, 1, 1};
    for (std::size_t frame = 0; frame < std::size(frameTimes); ++frame) {
        SCOPED_TRACE(frame);
        Profiler::beginFrame();
        {
            ProfileScope outer(record);
            ProfileScope inner(record); // not timed: the record around it is not the focus
            fake_clock::advance(frameTimes[frame]);
        }
        Profiler::endFrame();
        EXPECT_EQ(record->lastCalls, 1u);
        EXPECT_EQ(record->averageTicks, averages[frame]);
        std::uint32_t count = 0;
        ProfileRecord** active = Profiler::activeRecords(&count);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(active[0], record);
    }
}

TEST_F(ProfilerTest, AWindowBelowOneFrameAveragesEveryFrame)
{
    ScopedSetting frames(d_profilerAvgFrames, "0");
    EXPECT_EQ(Profiler::createRecord("zero window")->framesToAverage, 1u);
}

// The load-profile log is opened once per process and collects every recorded
// line of the run, so one test follows it from start to end.
TEST_F(ProfilerTest, LoadProfileLog)
{
    CurrentDirectoryGuard directory;
    TempFolder folder;
    std::filesystem::current_path(folder.path());
    ProfileRecord* a = Profiler::createRecord("A");
    ProfileRecord* b = Profiler::createRecord("B");
    ProfileRecord* c = Profiler::createRecord("C");

    {
        LoadProfileScope unrecorded(a, "A");
        fake_clock::advance(10);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.host("loadProfile.log"))) << "depth 0 records nothing";
    EXPECT_EQ(a->loadCalls, 0u);

    // Depth 2 records A and B but not C at the third level, whose time still counts in both.
    ScopedSetting depth(d_profileLoadDepth, "2");
    {
        LoadProfileScope outer(a, "A");
        fake_clock::advance(2);
        {
            LoadProfileScope middle(b, "B");
            LoadProfileScope inner(c, "C");
            fake_clock::advance(1234);
        }
        EXPECT_FALSE(std::filesystem::exists(folder.host("loadProfile.log"))) << "written when A ends";
    }
    // A line holds the time of this call, then the running total of the record. A took 2 + 1234 =
    // 1236. Its line comes first although B ends first, so lines follow the order of opening.
    const std::string firstStep = "12:34:56 A loaded in: 1236    1236    \n"
                                  "12:34:56 \tB loaded in: 1234    1234    \n";
    EXPECT_EQ(folder.read("loadProfile.log"), firstStep);
    EXPECT_EQ(c->loadCalls, 0u);

    {
        LoadProfileScope again(b, "B again");
        fake_clock::advance(100);
    }
    // The total belongs to the record, not to the printed text: 1234 + 100 = 1334.
    EXPECT_EQ(folder.read("loadProfile.log"), firstStep + "12:34:56 B again loaded in: 100     1334    \n");
    EXPECT_EQ(b->loadCalls, 2u);

    // A text far past its first 64 KiB still gets the times into the right lines.
    {
        // The 400 steps write over 80,000 characters before the time of the first line is known:
        // 400 + 1 = 401, with a total of 1236 + 401 = 1637.
        LoadProfileScope outer(a, "outer");
        const std::string name(200, 'x');
        for (int i = 0; i < 400; ++i) {
            LoadProfileScope step(c, name.c_str());
            fake_clock::advance(1);
        }
        fake_clock::advance(1);
    }
    const std::string log = folder.read("loadProfile.log");
    EXPECT_NE(log.find("12:34:56 outer loaded in: 401     1637    \n"), std::string::npos);
    EXPECT_NE(log.find("\t" + std::string(200, 'x') + " loaded in: 1       400     \n"), std::string::npos);
}

TEST_F(ProfilerTest, DumpOfLoadTimesListsLargestTotalFirst)
{
    // Zero calls keep a record out of the dump, which hides totals left by earlier load tests.
    for (std::uint32_t i = 0; i < Profiler::recordCount(); ++i)
        Profiler::recordAt(i)->loadCalls = 0;
    const struct {
        const char* name;
        std::uint32_t loadMs;
        std::uint32_t loadCalls;
    } totals[] = {{"five", 5, 1}, {"fifty", 50, 2}, {"never closed", 0, 0}};
    for (const auto& t : totals) {
        ProfileRecord* record = Profiler::createRecord(t.name);
        record->loadMs = t.loadMs;
        record->loadCalls = t.loadCalls;
    }

    CurrentDirectoryGuard directory;
    TempFolder folder;
    std::filesystem::current_path(folder.path());
    DebugStats::dump("load");
    EXPECT_EQ(folder.read("loadDump.txt"), "\nTotal times:\n"
                                            "fifty - time: 50, calls: 2\n"
                                            "five - time: 5, calls: 1\n"
                                            "\n");
}

} // namespace
