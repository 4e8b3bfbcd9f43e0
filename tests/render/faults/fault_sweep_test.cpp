// The renderer's whole life under injected faults, one process per fault: its Nth allocation, its Nth
// Direct3D 9 call that can fail and its Nth D3DX call that can fail. Every run either goes on, says
// so in the log and draws the next frames whole, or, for an allocation the program cannot do
// without, ends at once for lack of memory. None crashes, trips a sanitizer, leaks, hangs or leaves
// a file half written.
//
// The life starts with a shader cache holding every second record a fault-free life writes, so
// that the variants of each effect are both read from the cache and compiled and appended.
// Allocations are tried every FAULT_SWEEP_STRIDE-th (40 unless set; scripts/fault_sweep.sh tries
// them all), calls all of them; each kind is split into shards that run as tests of their own.

#include "platform/alloc/out_of_memory.h"
#include "tests/platform/win32/temp_folder.h"
#include "tests/render/faults/life_report.h"
#include "tests/render/frame/demo_scene.h"
#include "tests/render/support/cache_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

using namespace render_faults;
namespace fs = std::filesystem;

constexpr std::chrono::seconds runLimit{120};
constexpr long defaultAllocationStride = 40;
// Runs with problems reported one by one; the rest are counted.
constexpr int reportedRuns = 20;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One life in a fresh game folder: the demo data and the given shader cache.
LifeRun runLife(const std::string& shaderCache, const std::string& plan = {}, long n = 0)
{
    const TempFolder folder;
    const fs::path game = folder.path() / "game";
    fs::create_directories(game);
    fs::copy(DEMO_DATA, game / "Data", fs::copy_options::recursive);
    if (!shaderCache.empty())
        std::ofstream(game / "Data/shaders.cache", std::ios::binary) << shaderCache;

    std::vector<std::string> argv{FAULT_LIFE_DRIVER, game.string()};
    if (!plan.empty())
        argv.insert(argv.end(), {plan, std::to_string(n)});
    LifeRun run;
    run.end = runChild(argv, folder.host("out"), folder.host("err"), runLimit);
    run.report = parseLifeReport(readFile(folder.path() / "out"));
    run.errorOutput = readFile(folder.path() / "err");
    run.log = readFile(game / "life.log");
    run.shaderCache = readFile(game / "Data/shaders.cache");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game))
        if (!entry.is_directory())
            run.files.insert(fs::relative(entry.path(), game));
    return run;
}

// The files a life may leave in its game folder: the demo data, the shader cache and the log.
const std::set<fs::path>& expectedFiles()
{
    static const std::set<fs::path> files = [] {
        std::set<fs::path> names{"Data/shaders.cache", "life.log"};
        for (const fs::directory_entry& entry : fs::directory_iterator(DEMO_DATA))
            names.insert(fs::path("Data") / entry.path().filename());
        return names;
    }();
    return files;
}

// The fault-free life everything is measured against, and the cache each faulted life starts with.
struct Baseline {
    std::string seedCache;
    LifeRun run;
};

const Baseline& baseline()
{
    static const Baseline fresh = [] {
        Baseline made;
        const LifeRun cold = runLife({});
        if (const auto records = render_testing::cacheRecords(cold.shaderCache))
            for (std::size_t i = 1; i < records->size(); i += 2)
                made.seedCache += (*records)[i];
        made.run = runLife(made.seedCache);
        return made;
    }();
    return fresh;
}

long allocationStride()
{
    const char* text = std::getenv("FAULT_SWEEP_STRIDE");
    const long stride = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return stride > 0 ? stride : defaultAllocationStride;
}

// What the files of a run show, whatever its end: a shader cache of whole records, a log whose
// last line is whole, and no file beside those expected.
void checkFiles(const LifeRun& run, std::vector<std::string>& problems)
{
    if (!render_testing::cacheRecords(run.shaderCache))
        problems.push_back("the shader cache does not end with a whole record");
    if (!run.log.empty() && run.log.back() != '\n')
        problems.push_back("the log's last line is not whole");
    for (const fs::path& file : run.files)
        if (!expectedFiles().contains(file))
            problems.push_back("a file the life should not leave: " + file.string());
}

// A run that ended for lack of memory says so on standard error, and in the log's last line once the
// log has a file open: a log that has written nothing yet has none.
void checkOutOfMemoryEnd(const LifeRun& run, std::vector<std::string>& problems)
{
    if (run.errorOutput.find("Out of memory: could not allocate") == std::string::npos)
        problems.push_back("ended for lack of memory without saying so on standard error");
    const std::vector<std::string> lines = logLinesOfLevel(run.log, {"ERROR", "WARNING", "MESSAGE"});
    const std::vector<std::string> errors = logLinesOfLevel(run.log, {"ERROR"});
    if (!lines.empty() && (errors.empty() || errors.back() != lines.back() ||
                           lines.back().find("Out of memory") == std::string::npos))
        problems.push_back("ended for lack of memory without the log's last line saying so");
}

// Whether the log tells of an effect variant that could not be had: its draws are lost for the
// rest of the life, as the renderer does not compile a variant again.
bool variantLost(const LifeRun& run)
{
    for (const std::string& line : logLinesOfLevel(run.log, {"ERROR"}))
        if (line.find("Effect: failed to") != std::string::npos)
            return true;
    return false;
}

// A run that went on: the failure happened and was told, and every frame that began after it
// drew all that the scene queued. A lost variant may take the draws of its one material with it.
void checkGoingOn(const LifeRun& run, std::vector<std::string>& problems)
{
    const LifeReport& report = run.report;
    if (!report.finished) {
        problems.push_back("the life did not finish");
        return;
    }
    if (!report.faulted()) {
        problems.push_back("the planned failure never happened");
        return;
    }
    if (logLinesOfLevel(run.log, {"ERROR", "WARNING"}).empty() && report.boxes.empty())
        problems.push_back("the failure left no ERROR or WARNING line");
    const bool lost = variantLost(run);
    for (std::size_t i = 0; i < report.frames.size(); ++i) {
        const LifeFrame& frame = report.frames[i];
        if (!frame.afterFault)
            continue;
        const unsigned least = lost ? frame.queuedPrimitives - frame.queuedPrimitives / render_testing::DemoScene::materialCount
                                    : frame.queuedPrimitives;
        if (frame.drawnPrimitives < least || frame.drawnPrimitives > frame.queuedPrimitives)
            problems.push_back("frame " + std::to_string(i + 1) + " drew " + std::to_string(frame.drawnPrimitives) +
                               " of " + std::to_string(frame.queuedPrimitives) + " primitives queued in " +
                               std::to_string(frame.draws) + " draw calls");
    }
}

std::vector<std::string> problemsOf(const LifeRun& run, bool allocation)
{
    std::vector<std::string> problems;
    if (run.end.timedOut)
        problems.push_back("no end within the time limit");
    else if (run.end.signal != 0)
        problems.push_back("ended by signal " + std::to_string(run.end.signal));
    else if (allocation && run.end.exitCode == velmet::outOfMemoryExitCode)
        checkOutOfMemoryEnd(run, problems);
    else if (run.end.exitCode != 0)
        problems.push_back("exit code " + std::to_string(run.end.exitCode) + ": " + run.errorOutput.substr(0, 2000));
    else
        checkGoingOn(run, problems);
    checkFiles(run, problems);
    return problems;
}

struct Sweep {
    const char* plan;
    int shard;
    int shards;
};

void PrintTo(const Sweep& sweep, std::ostream* out)
{
    *out << sweep.plan << " shard " << sweep.shard << " of " << sweep.shards;
}

class FaultSweep : public testing::TestWithParam<Sweep> {
protected:
    void SetUp() override
    {
        const LifeRun& run = baseline().run;
        ASSERT_FALSE(baseline().seedCache.empty());
        ASSERT_EQ(run.end.exitCode, 0) << run.errorOutput;
        ASSERT_TRUE(run.report.finished);
        EXPECT_EQ(logLinesOfLevel(run.log, {"ERROR", "WARNING"}), std::vector<std::string>{});
        std::vector<std::string> problems;
        checkFiles(run, problems);
        EXPECT_EQ(problems, std::vector<std::string>{});
        for (const LifeFrame& frame : run.report.frames) {
            EXPECT_EQ(frame.draws, 2 * render_testing::DemoScene::groupCount);
            EXPECT_EQ(frame.drawnPrimitives, frame.queuedPrimitives);
            EXPECT_GT(frame.queuedPrimitives, 0u);
        }
    }

    // The allocations or calls of the plan that the fault-free life makes.
    long plannedCount() const
    {
        const LifeReport& report = baseline().run.report;
        const std::string plan = GetParam().plan;
        return plan == "allocation" ? report.allocations : plan == "d3d9" ? report.d3d9Calls : report.d3dxCalls;
    }

    // Every N of the plan this shard tries.
    std::vector<long> sweptN() const
    {
        const long stride = std::string(GetParam().plan) == "allocation" ? allocationStride() : 1;
        std::vector<long> swept;
        for (long n = 1 + stride * GetParam().shard; n <= plannedCount(); n += stride * GetParam().shards)
            swept.push_back(n);
        return swept;
    }
};

TEST_P(FaultSweep, EveryLifeGoesOnOrEndsForLackOfMemory)
{
    const Sweep& sweep = GetParam();
    const bool allocation = std::string(sweep.plan) == "allocation";
    int failedRuns = 0;
    const std::vector<long> swept = sweptN();
    std::printf("%s: %zu lives of the %ld faults the life can be given\n", sweep.plan, swept.size(), plannedCount());
    for (const long n : swept) {
        const LifeRun run = runLife(baseline().seedCache, sweep.plan, n);
        const std::vector<std::string> problems = problemsOf(run, allocation);
        if (problems.empty())
            continue;
        if (++failedRuns > reportedRuns)
            continue;
        std::string text;
        for (const std::string& problem : problems)
            text += "\n  " + problem;
        for (const std::string& line : logLinesOfLevel(run.log, {"ERROR", "WARNING"}))
            text += "\n  log: " + line;
        ADD_FAILURE() << sweep.plan << " " << n << " (" << run.report.failedCall << "):" << text;
    }
    EXPECT_LE(failedRuns, reportedRuns) << "and " << failedRuns - reportedRuns << " runs more";
}

std::string sweepName(const testing::TestParamInfo<Sweep>& info)
{
    return std::string(info.param.plan) + "_" + std::to_string(info.param.shard);
}

INSTANTIATE_TEST_SUITE_P(Allocations, FaultSweep,
                         testing::Values(Sweep{"allocation", 0, 8}, Sweep{"allocation", 1, 8}, Sweep{"allocation", 2, 8},
                                         Sweep{"allocation", 3, 8}, Sweep{"allocation", 4, 8}, Sweep{"allocation", 5, 8},
                                         Sweep{"allocation", 6, 8}, Sweep{"allocation", 7, 8}),
                         sweepName);
INSTANTIATE_TEST_SUITE_P(Calls, FaultSweep,
                         testing::Values(Sweep{"d3d9", 0, 2}, Sweep{"d3d9", 1, 2}, Sweep{"d3dx", 0, 2},
                                         Sweep{"d3dx", 1, 2}),
                         sweepName);

} // namespace
