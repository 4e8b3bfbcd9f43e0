/*
 * Compares the local time with the C library's clock, and the performance counter with a sleep of
 * known length.
 */
#include "platform/win32/time_api.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

TEST(TimeApi, LocalTimeIsTheWallClockInTheLocalZone)
{
    const std::time_t before = std::time(nullptr);
    SYSTEMTIME now {};
    GetLocalTime(&now);
    std::tm local {};
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    // A negative value makes mktime work out daylight saving itself; it also fills in tm_wday,
    // which the weekday check below relies on.
    local.tm_isdst = -1;
    const std::time_t reported = std::mktime(&local);
    EXPECT_GE(reported, before);
    EXPECT_LE(reported, before + 2);
    EXPECT_EQ(now.wDayOfWeek, local.tm_wday);
    EXPECT_LT(now.wMilliseconds, 1000);
}

TEST(TimeApi, PerformanceCounterCountsNanoseconds)
{
    LARGE_INTEGER frequency {};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1'000'000'000);

    LARGE_INTEGER start {};
    LARGE_INTEGER end {};
    ASSERT_TRUE(QueryPerformanceCounter(&start));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(QueryPerformanceCounter(&end));
    // sleep_for waits at least 20 ms, which is 20,000,000 ticks of one nanosecond; the upper bound
    // is wide because a busy machine may wake the thread late.
    EXPECT_GE(end.QuadPart - start.QuadPart, 20'000'000);
    EXPECT_LT(end.QuadPart - start.QuadPart, 5'000'000'000);
}
