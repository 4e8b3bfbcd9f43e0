/*
 * Checks that the owning thread can enter a critical section twice, and that two threads adding
 * under it lose no update.
 */
#include "platform/win32/critical_section.h"

#include <gtest/gtest.h>

#include <thread>

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);

    long counter = 0;
    auto add = [&] {
        for (int i = 0; i < 100000; ++i) {
            EnterCriticalSection(&section);
            // Reading and writing are separate steps, so without the section both threads could
            // store the same new value.
            counter = counter + 1;
            LeaveCriticalSection(&section);
        }
    };
    std::thread other(add);
    add();
    other.join();
    EXPECT_EQ(counter, 200000);
    DeleteCriticalSection(&section);
}
