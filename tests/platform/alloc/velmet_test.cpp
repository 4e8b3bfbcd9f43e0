/*
 * Checks the allocator functions, the test hooks that count and fail allocations, and what running
 * out of memory does to C++ code. Mem_Alloc and nothrow new hand a null back to their caller,
 * while plain new, vectors and strings end the process with one line on standard error. A failure
 * is armed right before the allocation under test, because other allocations made while armed
 * would count too. The death tests run their failing statement in a child process, so the test
 * program itself survives.
 */
#include "platform/alloc/out_of_memory.h"
#include "platform/alloc/velmet.h"
#include "platform/alloc/velmet_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Shared by the tests that use Counted, so it has to be set to zero before it is compared.
int constructions = 0;

// Its single int makes an object 4 bytes, and the death test lines depend on that: one object asks
// for 4 bytes and an array of five for 20.
struct Counted {
    Counted() { ++constructions; }
    int value = 7;
};

// Says on standard error that it ran: code that must not run once memory has run out.
struct Witness {
    ~Witness() { std::fputs("destructor ran\n", stderr); }
};

void sayExitHandlerRan()
{
    std::fputs("exit handler ran\n", stderr);
}

// Held at namespace scope so that the compiler cannot drop the allocations made for them.
void* volatile kept = nullptr;
std::vector<char> grown;
std::string text;

TEST(Velmet, AllocatesAndFrees)
{
    void* block = Mem_Alloc(64);
    ASSERT_NE(block, nullptr);
    Mem_Free(block);
    Mem_Free(nullptr);
}

TEST(Velmet, NegativeSizeGivesNull)
{
    EXPECT_EQ(Mem_Alloc(-1), nullptr);
}

TEST(Velmet, CountsTheThreadsAllocationsWhileArmedAndEveryLiveBlock)
{
    velmet_test::countLiveMemory();
    const velmet_test::LiveMemory before = velmet_test::liveMemory();
    // Skips nothing and fails nothing, which leaves just the counting switched on.
    velmet_test::failAllocations(0, 0);
    void* first = Mem_Alloc(100);
    void* empty = Mem_Alloc(0);
    velmet_test::stopFailing();
    void* uncounted = Mem_Alloc(8);
    // The two are first and empty; the third block was allocated after counting had stopped,
    // though it still shows among the live blocks below.
    EXPECT_EQ(velmet_test::countedAllocations(), 2);
    EXPECT_EQ(velmet_test::failedAllocations(), 0);

    const velmet_test::LiveMemory during = velmet_test::liveMemory();
    EXPECT_EQ(during.blocks, before.blocks + 3);
    // The requests add up to 100 + 0 + 8 = 108 bytes. The bound is one higher, so an empty block
    // has to take up some memory as well.
    EXPECT_GE(during.bytes, before.bytes + 109);
    Mem_Free(first);
    Mem_Free(empty);
    Mem_Free(uncounted);
    const velmet_test::LiveMemory after = velmet_test::liveMemory();
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.bytes, before.bytes);
}

TEST(Velmet, ArmedFailureSkipsTheChosenNumberOfSuccesses)
{
    // Two allocations succeed, then one fails, so the third gives null and the fourth works again.
    velmet_test::ScopedAllocationFailure failure(2, 1);
    void* first = Mem_Alloc(8);
    void* second = Mem_Alloc(8);
    void* third = Mem_Alloc(8);
    void* fourth = Mem_Alloc(8);
    // The results are checked after all four calls, since an allocation made by a check in between
    // would shift which call fails.
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    EXPECT_EQ(velmet_test::failedAllocations(), 1);
    Mem_Free(first);
    Mem_Free(second);
    Mem_Free(fourth);
}

TEST(Velmet, NothrowNewGivenNullConstructsNothing)
{
    constructions = 0;
    Counted* object = nullptr;
    {
        velmet_test::ScopedAllocationFailure failure(0, 1);
        object = new (std::nothrow) Counted;
    }
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(constructions, 0);

    Counted* array = nullptr;
    {
        velmet_test::ScopedAllocationFailure failure(0, 1);
        array = new (std::nothrow) Counted[3];
    }
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(constructions, 0);
    // One and not two: arming again restarts the count.
    EXPECT_EQ(velmet_test::failedAllocations(), 1);
}

// Objects, strings and containers take their memory from the allocator: when it has none, the
// process ends at once with one line naming the size, and nothing else runs, neither destructors
// nor exit handlers.
TEST(VelmetDeathTest, AFailedAllocationEndsTheProcessAtOnce)
{
    const struct {
        const char* what;
        void (*allocate)();
        // Anchored at both ends, so output from a destructor or an exit handler fails the case.
        // The string of 100 characters asks for 101 bytes because of its terminator.
        const char* line;
    } cases[] = {
        {"new", [] { kept = new Counted; }, "^Out of memory: could not allocate 4 bytes\n$"},
        {"new[]", [] { kept = new Counted[5]; }, "^Out of memory: could not allocate 20 bytes\n$"},
        {"vector", [] { grown.resize(5000); }, "^Out of memory: could not allocate 5000 bytes\n$"},
        {"string", [] { text.assign(100, 'x'); }, "^Out of memory: could not allocate 101 bytes\n$"},
    };
    for (const auto& attempt : cases) {
        SCOPED_TRACE(attempt.what);
        // The failure is armed after the handler and the witness are in place, so that neither of
        // them can use it up before the attempt.
        EXPECT_EXIT(
            {
                std::atexit(sayExitHandlerRan);
                const Witness witness;
                velmet_test::failAllocations(0);
                attempt.allocate();
            },
            testing::ExitedWithCode(velmet::outOfMemoryExitCode), attempt.line);
    }
}

TEST(VelmetDeathTest, ASizeBeyondTheAllocatorsReachEndsTheProcess)
{
    // Nothing is armed here; the size alone is refused. Shifting 1 by 40 gives 1099511627776 and
    // needs a 64-bit size_t.
    EXPECT_EXIT(kept = ::operator new(std::size_t{1} << 40),
                testing::ExitedWithCode(velmet::outOfMemoryExitCode),
                "^Out of memory: could not allocate 1099511627776 bytes\n$");
}

} // namespace
