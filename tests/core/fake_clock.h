#pragma once

#include <cstdint>

// The profiler tests link this clock in place of the platform's: the counter stands
// still until a test moves it, runs at 1000 ticks a second (a tick is a millisecond),
// and the local time is always 12:34:56.
namespace fake_clock {

inline constexpr std::int64_t ticksPerSecond = 1000;

void advance(std::int64_t ticks);
// How often the counter was read.
std::uint64_t readings();

} // namespace fake_clock
