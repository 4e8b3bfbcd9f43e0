/*
 * Measures how many counter ticks named scopes take and averages them over windows of frames.
 * Callers bracket a frame with beginFrame, which clears the listed records, and endFrame, which
 * adds their sums to the windows and gathers records that had calls. In between, scopes directly
 * inside the focus record report through startTiming and stopTiming. One static state object holds
 * it all, including the cost of a measurement, which the first init determines.
 */
#include "core/profiler.h"

#include "core/debug_stats.h"
#include "core/load_profiler.h"
#include "core/profiler_cvars.h"
#include "platform/win32/time_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The overhead's start value, which means "not yet measured".
constexpr std::int64_t overheadNotMeasured = -100;
// Closings of a timed scope that the overhead measurement runs.
constexpr int overheadSamples = 5000;

struct ProfilerState {
    ProfileRecord records[Profiler::maxRecords];
    std::uint32_t count = 0;
    // Handed out once the table is full, so that callers always get a record.
    ProfileRecord spare;
    ProfileRecord frame;
    std::int64_t overhead = overheadNotMeasured;
    ProfileRecord* active[Profiler::maxActiveRecords];
    std::uint32_t activeCount = 0;
};

// Constant-initialised, so scopes opened by other static initializers find it ready.
ProfilerState state;

} // namespace

// The frame record starts as the current one, so outermost scopes are timed once the focus is set
// to it.
constinit Profiler::detail::Scopes Profiler::detail::scopes{&state.frame, nullptr};

namespace {

const bool frameRecordReady = [] {
    state.frame.init("frame");
    return true;
}();

std::int64_t counterFrequency()
{
    LARGE_INTEGER frequency{};
    return QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 1;
}

// The work that closing a timed scope does, repeated to learn what it costs.
void measureOverhead(ProfileRecord& record)
{
    const std::int64_t t0 = Profiler::now();
    for (int i = 0; i < overheadSamples; ++i)
        record.frameTicks += Profiler::now() - record.startTick - state.overhead;
    const std::int64_t t1 = Profiler::now();
    // t0, the 5000 readings in the loop and t1 have 5001 gaps between them, hence the + 1: 500100
    // ticks give an overhead of 100.
    state.overhead = (t1 - t0) / (overheadSamples + 1);
}

} // namespace

void ProfileRecord::init(const char* recordName)
{
    std::strncpy(name, recordName, maxNameLength);
    // strncpy writes no terminator when the name has 64 characters or more.
    name[maxNameLength] = '\0';
    framesCounted = 0;
    framesToAverage = 10;
    calls = 0;
    lastCalls = 0;
    loadMs = 0;
    loadCalls = 0;
    const std::int64_t frequency = counterFrequency();
    if (state.overhead == overheadNotMeasured)
        measureOverhead(*this);
    ticksPerSecond = static_cast<float>(frequency);
    // Must come after measureOverhead, which leaves the sum of its samples in frameTicks.
    frameTicks = 0;
    startTick = 0;
    accumTicks = 0;
    averageTicks = 0;
}

void ProfileRecord::resetFrame()
{
    calls = 0;
    frameTicks = 0;
}

void ProfileRecord::finishFrame()
{
    ++framesCounted;
    accumTicks += frameTicks;
    lastCalls = calls;
    // The division drops the remainder: 12345 ticks over 10 frames give 1234, which stays readable
    // until the next window fills.
    if (framesCounted >= framesToAverage) {
        averageTicks = accumTicks / static_cast<std::int64_t>(framesToAverage);
        accumTicks = 0;
        framesCounted = 0;
    }
}

namespace Profiler {

std::int64_t now()
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

std::int64_t counterOverhead()
{
    return state.overhead;
}

ProfileRecord* createRecord(const char* name)
{
    // The count never goes down, so the dump is registered once, with the first record.
    if (state.count == 0)
        DebugStats::registerDump("load", dumpLoadTimes);
    ProfileRecord* record = state.count < maxRecords ? &state.records[state.count++] : &state.spare;
    record->init(name);
    // Follows init, which sets the window to 10. The minimum of 1 keeps finishFrame from dividing
    // by zero. The cvar pointer must be set by now, so static initialisers must not create records
    // before it is.
    record->framesToAverage = static_cast<std::uint32_t>(std::max(1, d_profilerAvgFrames->value.integer));
    return record;
}

ProfileRecord* findRecord(const char* name)
{
    if (std::strcmp(name, state.frame.name) == 0)
        return &state.frame;
    ProfileRecord* end = state.records + state.count;
    ProfileRecord* found = std::find_if(state.records, end, [name](const ProfileRecord& record) {
        return std::strcmp(record.name, name) == 0;
    });
    return found != end ? found : nullptr;
}

std::uint32_t recordCount()
{
    return state.count;
}

ProfileRecord* recordAt(std::uint32_t index)
{
    return index < state.count ? &state.records[index] : nullptr;
}

ProfileRecord& frameRecord()
{
    return state.frame;
}

void beginFrame()
{
    for (std::uint32_t i = 0; i < state.count; ++i)
        state.records[i].resetFrame();
    state.frame.frameTicks = 0;
    state.frame.calls = 1;
    // Read last, so that resetting the records is not timed.
    state.frame.startTick = now();
}

void endFrame()
{
    ProfileRecord& frame = state.frame;
    // Read before the records are finished, so that this bookkeeping stays out of the frame's
    // time.
    frame.frameTicks += now() - frame.startTick - state.overhead;
    frame.finishFrame();

    state.activeCount = 0;
    for (std::uint32_t i = 0; i < state.count; ++i) {
        ProfileRecord& record = state.records[i];
        record.finishFrame();
        // finishFrame leaves calls as it was, so it still tells whether the record was timed;
        // records past the 32nd are finished but not listed.
        if (record.calls != 0 && state.activeCount < maxActiveRecords)
            state.active[state.activeCount++] = &record;
    }
}

ProfileRecord** activeRecords(std::uint32_t* count)
{
    *count = state.activeCount;
    return state.active;
}

void setFocusRecord(ProfileRecord* record)
{
    detail::scopes.focus = record;
}

void formatClock(char* out)
{
    SYSTEMTIME time{};
    GetLocalTime(&time);
    // Two digits each: the fields of a clock time never need more.
    std::snprintf(out, 9, "%02d:%02d:%02d", time.wHour % 100, time.wMinute % 100, time.wSecond % 100);
}

} // namespace Profiler

void Profiler::detail::startTiming(ProfileRecord& record)
{
    ++record.calls;
    record.startTick = Profiler::now();
}

void Profiler::detail::stopTiming(ProfileRecord& record)
{
    // An interval shorter than the overhead adds a negative amount: 5 ticks less 7 gives -2.
    record.frameTicks += Profiler::now() - record.startTick - state.overhead;
}
