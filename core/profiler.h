#pragma once

#include <cstddef>
#include <cstdint>

// The frame profiler: named records that timed scopes add their time to, and a frame
// clock that averages each record's time per frame over a window of frames. Times are
// ticks of the platform's high-resolution counter. All state is process-wide and
// unguarded: scopes nest strictly on the one thread that runs the program.

struct ProfileRecord {
    static constexpr std::size_t maxNameLength = 64;

    char name[maxNameLength + 1];
    std::uint32_t framesCounted;   // frames added since the last average
    std::uint32_t framesToAverage; // length of the averaging window
    std::uint32_t calls;           // timed entries in the current frame
    std::uint32_t lastCalls;       // calls of the last finished frame
    std::uint32_t loadMs;          // total milliseconds of the load scopes closed on this record
    std::uint32_t loadCalls;       // number of those scopes
    float ticksPerSecond;
    std::int64_t frameTicks;   // ticks measured in the current frame
    std::int64_t startTick;    // counter value when the current timing began
    std::int64_t accumTicks;   // frameTicks summed since the last average
    std::int64_t averageTicks; // accumTicks / framesToAverage of the last finished window

    // Names the record (cut to 64 characters) and clears it, averaging over 10 frames.
    // The first initialisation of the process measures the counter overhead.
    void init(const char* recordName);
    void resetFrame();
    // Adds the current frame to the window; takes the average when the window is full.
    void finishFrame();
};

namespace Profiler {

inline constexpr std::uint32_t maxRecords = 2048;
inline constexpr std::uint32_t maxActiveRecords = 32;

// The counter's current reading.
std::int64_t now();
// The ticks that one timed measurement costs, subtracted from every timed interval.
std::int64_t counterOverhead();

// A new record, averaging over "d_profilerAvgFrames" frames (at least 1). Callers keep
// it in a function-local static. Once the table is full, every further call shares
// one spare record that is not listed.
ProfileRecord* createRecord(const char* name);
// The frame record for "frame", else the first created record of that name, else null.
ProfileRecord* findRecord(const char* name);
// The created records in order of creation (the frame record is not among them).
std::uint32_t recordCount();
ProfileRecord* recordAt(std::uint32_t index);

// The record that times whole frames.
ProfileRecord& frameRecord();

void beginFrame();
void endFrame();
// The records that were timed in the last finished frame (at most 32).
ProfileRecord** activeRecords(std::uint32_t* count);

// Scopes are timed only while the record around them is the focus record; null (the
// start value) times none of them.
void setFocusRecord(ProfileRecord* record);

// Writes the local time as "hh:mm:ss" into out (9 bytes).
void formatClock(char* out);

} // namespace Profiler

namespace Profiler::detail {

// What every scope reads when it opens and closes, inline: the record of the innermost open scope,
// and the focus record, whose inner scopes are timed.
struct Scopes {
    ProfileRecord* current;
    ProfileRecord* focus;
};
extern constinit Scopes scopes;

// The timing of a scope opened inside the focus record.
void startTiming(ProfileRecord& record);
void stopTiming(ProfileRecord& record);

} // namespace Profiler::detail

// Makes its record the current one for its lifetime, and adds its time to the record
// when the record around it is the focus record. Inline, as scopes open on every draw.
class ProfileScope {
public:
    explicit ProfileScope(ProfileRecord* record) : savedRecord(Profiler::detail::scopes.current)
    {
        Profiler::detail::scopes.current = record;
        if (savedRecord == Profiler::detail::scopes.focus) {
            timedRecord = record;
            Profiler::detail::startTiming(*record);
        }
    }
    ~ProfileScope()
    {
        if (timedRecord)
            Profiler::detail::stopTiming(*timedRecord);
        Profiler::detail::scopes.current = savedRecord;
    }

    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    ProfileRecord* savedRecord;
    ProfileRecord* timedRecord = nullptr;
};
