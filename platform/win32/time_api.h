#pragma once

#include "platform/win32/win_types.h"

// The local date and time of the wall clock.
void GetLocalTime(SYSTEMTIME* lpSystemTime);

// A monotonic tick count in nanoseconds; the frequency is 1000000000 ticks per second.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
