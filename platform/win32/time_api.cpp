/*
 * Answers the Windows time calls from Linux clocks. GetLocalTime reads the wall clock, which can
 * jump when the system time is set, so intervals belong to the performance counter. Counter and
 * frequency share one constant, so a difference of counts divided by the frequency is in seconds.
 */
#include "platform/win32/time_api.h"

#include "platform/win32/last_error.h"

#include <ctime>

namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;

} // namespace

void GetLocalTime(SYSTEMTIME* lpSystemTime)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local {};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2 and is stored
    // as 2024 and 3.
    lpSystemTime->wYear = static_cast<WORD>(local.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<WORD>(local.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    lpSystemTime->wDay = static_cast<WORD>(local.tm_mday);
    lpSystemTime->wHour = static_cast<WORD>(local.tm_hour);
    lpSystemTime->wMinute = static_cast<WORD>(local.tm_min);
    // Linux may report a leap second as 60; Windows has none.
    lpSystemTime->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    lpSystemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1'000'000);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (lpPerformanceCount == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole seconds are scaled to nanoseconds before the remainder is added: 2 s and 5 ns give
    // 2000000005.
    lpPerformanceCount->QuadPart = now.tv_sec * nanosecondsPerSecond + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (lpFrequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpFrequency->QuadPart = nanosecondsPerSecond;
    return TRUE;
}
