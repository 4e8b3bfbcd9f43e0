#pragma once

#include <cstdint>

struct ProfileRecord;

namespace core {
class FileWriter;
}

// Times one loading step to the nesting depth "d_profileLoadDepth". Each recording
// scope writes one line, indented by its depth, into the load-profile text:
//   hh:mm:ss <TABs>name loaded in: <time ms><total ms>
// with both numbers left-aligned in fields of 8 characters, filled in when the scope
// ends. When the outermost recording scope ends, the text goes to "loadProfile.log",
// which collects every recorded line of the run. Closing a scope also adds its time to
// the record's loadMs and counts it in loadCalls.
class LoadProfileScope {
public:
    LoadProfileScope(ProfileRecord* record, const char* name);
    ~LoadProfileScope();

    LoadProfileScope(const LoadProfileScope&) = delete;
    LoadProfileScope& operator=(const LoadProfileScope&) = delete;

private:
    std::int64_t startTick = 0;
    // Offsets into the load-profile text, which may move when it grows.
    std::uint32_t timeOffset = 0;
    std::uint32_t totalOffset = 0;
    ProfileRecord* record;
    bool recording = false;
};

namespace Profiler {

// The dump handler "load": every record that closed load scopes, largest total first.
void dumpLoadTimes(core::FileWriter* out);

} // namespace Profiler
