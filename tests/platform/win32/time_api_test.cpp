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
    std::tm expected {};
    localtime_r(&before, &expected);
    EXPECT_EQ(now.wYear, expected.tm_year + 1900);
    EXPECT_EQ(now.wMonth, expected.tm_mon + 1);
    EXPECT_EQ(now.wDay, expected.tm_mday);
    EXPECT_EQ(now.wDayOfWeek, expected.tm_wday);
    EXPECT_EQ(now.wHour, expected.tm_hour);
    EXPECT_NEAR(now.wMinute * 60 + now.wSecond, expected.tm_min * 60 + expected.tm_sec, 2);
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
    EXPECT_GE(end.QuadPart - start.QuadPart, 20'000'000);
    EXPECT_LT(end.QuadPart - start.QuadPart, 5'000'000'000);
}
