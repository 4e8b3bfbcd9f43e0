#include "platform/alloc/velmet.h"
#include "platform/alloc/velmet_test.h"
#include "platform/failure_plan.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace {

thread_local platform_test::FailurePlan plan;

// The blocks handed out and not yet taken back, and their usable bytes, once a test has asked for
// them: counting costs every allocation and free as much again. Relaxed: they are read as a sum,
// never to order other memory.
std::atomic<bool> countingLiveMemory{false};
std::atomic<long> liveBlockCount{0};
std::atomic<long> liveByteCount{0};

// Adds a block handed out (+1) or taken back (-1) to the live counts, while they are kept.
void countLive(void* block, long change)
{
    if (!countingLiveMemory.load(std::memory_order_relaxed))
        return;
    liveBlockCount.fetch_add(change, std::memory_order_relaxed);
    liveByteCount.fetch_add(change * static_cast<long>(malloc_usable_size(block)), std::memory_order_relaxed);
}

} // namespace

extern "C" void* Mem_Alloc(int size)
{
    if (size < 0 || plan.nextCallFails())
        return nullptr;
    // A zero-byte request still gets a distinct block, as operator new requires.
    void* block = std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
    if (block != nullptr)
        countLive(block, 1);
    return block;
}

extern "C" void Mem_Free(void* block)
{
    if (block == nullptr)
        return;
    countLive(block, -1);
    std::free(block);
}

namespace velmet_test {

void failAllocations(long successes, long failures)
{
    plan.arm(successes, failures);
}

void stopFailing()
{
    plan.disarm();
}

long failedAllocations()
{
    return plan.failed();
}

long countedAllocations()
{
    return plan.calls();
}

void countLiveMemory()
{
    countingLiveMemory.store(true, std::memory_order_relaxed);
}

LiveMemory liveMemory()
{
    return {liveBlockCount.load(std::memory_order_relaxed), liveByteCount.load(std::memory_order_relaxed)};
}

} // namespace velmet_test
