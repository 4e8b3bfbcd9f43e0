/*
 * Defines the Win32 time functions over two process-wide variables, so the ticks and the read
 * count carry over between tests in one process; nothing here resets them.
 */
#include "tests/core/fake_clock.h"

#include "platform/win32/time_api.h"

namespace {

std::int64_t ticks = 0;
std::uint64_t readCount = 0;

} // namespace

namespace fake_clock {

void advance(std::int64_t step)
{
    ticks += step;
}

std::uint64_t readings()
{
    return readCount;
}

} // namespace fake_clock

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    ++readCount;
    counter->QuadPart = ticks;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = fake_clock::ticksPerSecond;
    return TRUE;
}

// SYSTEMTIME holds the day of the week between the month and the day.
void GetLocalTime(SYSTEMTIME* time)
{
    *time = SYSTEMTIME{2026, 12, 3, 16, 12, 34, 56, 0};
}
