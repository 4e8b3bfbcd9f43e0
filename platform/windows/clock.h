#pragma once

// The window system's clock: milliseconds on a monotonic clock, as message times and timers
// count them. Tests move it on by hand (windows_test.h), so that timers run without sleeping.

#include <cstdint>

namespace winsys {

using Milliseconds = std::uint64_t;

Milliseconds clockNow();

// Stops the clock where it is, then moves it on: from then on only this call moves it.
void advanceClock(Milliseconds elapsed);
// Lets the clock run again.
void runClock();

} // namespace winsys
