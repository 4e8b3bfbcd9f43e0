/*
 * Time comes from the steady clock until advanceClock stores a stopped value, which then answers
 * every read until runClock clears it.
 */
#include "platform/windows/clock.h"

#include <chrono>
#include <optional>

namespace winsys {

namespace {

std::optional<Milliseconds> stoppedAt;

Milliseconds steadyNow()
{
    using namespace std::chrono;
    return static_cast<Milliseconds>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

Milliseconds clockNow()
{
    return stoppedAt ? *stoppedAt : steadyNow();
}

void advanceClock(Milliseconds elapsed)
{
    // Repeated calls add up, since clockNow already gives the stopped value.
    stoppedAt = clockNow() + elapsed;
}

void runClock()
{
    stoppedAt.reset();
}

} // namespace winsys
