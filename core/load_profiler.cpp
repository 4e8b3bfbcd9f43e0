/*
 * Times nested loading steps and logs them as an indented tree. A scope appends its line with
 * blank number fields when it opens and fills them in when it closes, which puts a parent above
 * its children although it ends after them. The scopes share one text and one depth counter, so
 * they must close in the reverse order of opening. The text is emptied only when the depth is back
 * at 0, which keeps the offsets of open scopes valid. The totals gather in the profile records,
 * from which the dump is made.
 */
#include "core/load_profiler.h"

#include "core/file_writer.h"
#include "core/profiler.h"
#include "core/profiler_cvars.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t fieldWidth = 8;
// What a field of 8 digits can show.
constexpr std::uint32_t largestFieldValue = 99999999;
constexpr std::size_t initialCapacity = 65536;

struct LoadProfilerState {
    std::string text;
    int depth = 0;
    // Created the first time the text is written, kept open until exit.
    std::unique_ptr<core::FileWriter> log;
};

LoadProfilerState& loadState()
{
    static LoadProfilerState state;
    return state;
}

// Writes the number left-aligned over the blanks of the field at offset.
void fillField(std::uint32_t offset, std::uint32_t value)
{
    char digits[fieldWidth];
    // The cap keeps the number to 8 digits, so the conversion always fits. A value of 1234 covers
    // the first four blanks and leaves the other four.
    const auto written = std::to_chars(digits, digits + fieldWidth, std::min(value, largestFieldValue));
    std::copy(digits, written.ptr, loadState().text.begin() + offset);
}

void writeLog(LoadProfilerState& state)
{
    if (!state.log)
        state.log = std::make_unique<core::FileWriter>();
    if (!state.log->isOpen())
        state.log->open("loadProfile.log");
    state.log->write(state.text.data(), static_cast<std::uint32_t>(state.text.size()));
    state.log->flush();
    // Without this the next outermost scope would write the same lines again.
    state.text.clear();
}

} // namespace

LoadProfileScope::LoadProfileScope(ProfileRecord* record, const char* name) : record(record)
{
    LoadProfilerState& state = loadState();
    // With a limit of 2, depths 0 and 1 are recorded. A deeper scope leaves the depth alone, and
    // its time shows only within its parent's.
    if (state.depth >= d_profileLoadDepth->value.integer)
        return;
    // The destructor goes by this flag and not by the setting, which may have changed by then, so
    // the depth is lowered only by scopes that raised it.
    recording = true;
    if (state.text.capacity() < initialCapacity)
        state.text.reserve(initialCapacity);

    char clock[9];
    Profiler::formatClock(clock);
    state.text.append(clock).append(" ").append(static_cast<std::size_t>(state.depth), '\t');
    state.text.append(name).append(" loaded in: ");
    timeOffset = static_cast<std::uint32_t>(state.text.size());
    state.text.append(fieldWidth, ' ');
    totalOffset = static_cast<std::uint32_t>(state.text.size());
    state.text.append(fieldWidth, ' ').append("\n");

    // Taken last, so that building the line is not counted in this scope's time.
    startTick = Profiler::now();
    ++state.depth;
}

LoadProfileScope::~LoadProfileScope()
{
    if (!recording)
        return;
    LoadProfilerState& state = loadState();
    --state.depth;
    const double elapsedMs =
        static_cast<double>(Profiler::now() - startTick) * 1000.0 / Profiler::frameRecord().ticksPerSecond;
    // Clamped before the conversion, which is undefined for a double outside the target's range.
    // Fractions are dropped: 2.9 ms counts as 2.
    const auto ms = static_cast<std::uint32_t>(std::clamp(elapsedMs, 0.0, double{largestFieldValue}));
    fillField(timeOffset, ms);
    record->loadMs += ms;
    ++record->loadCalls;
    // Comes after the addition, so the total includes this step.
    fillField(totalOffset, record->loadMs);
    if (state.depth == 0)
        writeLog(state);
}

namespace Profiler {

void dumpLoadTimes(core::FileWriter* out)
{
    std::vector<ProfileRecord*> records;
    for (std::uint32_t i = 0; i < recordCount(); ++i)
        records.push_back(recordAt(i));
    // Records with equal times keep their index order.
    std::stable_sort(records.begin(), records.end(),
                     [](const ProfileRecord* a, const ProfileRecord* b) { return a->loadMs > b->loadMs; });

    *out << "\nTotal times:\n";
    for (const ProfileRecord* record : records) {
        if (record->loadCalls != 0)
            *out << record->name << " - time: " << record->loadMs << ", calls: " << record->loadCalls << "\n";
    }
    *out << "\n";
}

} // namespace Profiler
