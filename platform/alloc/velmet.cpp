#include "platform/alloc/velmet.h"
#include "platform/alloc/velmet_test.h"
#include "platform/failure_plan.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace {

thread_local platform_test::FailurePlan plan;

// The blocks handed out and not yet taken back, and their usable bytes. Relaxed: they are read as
// a sum, never to order other memory.
std::atomic<long> liveBlockCount{0};
std::atomic<long> liveByteCount{0};

} // namespace

extern "C" void* Mem_Alloc(int size)
{
    if (size < 0 || plan.nextCallFails())
        return nullptr;
    // A zero-byte request still gets a distinct block, as operator new requires.
    void* block = std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
    if (block != nullptr) {
        liveBlockCount.fetch_add(1, std::memory_order_relaxed);
        liveByteCount.fetch_add(static_cast<long>(malloc_usable_size(block)), std::memory_order_relaxed);
    }
    return block;
}

extern "C" void Mem_Free(void* block)
{
    if (block == nullptr)
        return;
    liveBlockCount.fetch_sub(1, std::memory_order_relaxed);
    liveByteCount.fetch_sub(static_cast<long>(malloc_usable_size(block)), std::memory_order_relaxed);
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

LiveMemory liveMemory()
{
    return {liveBlockCount.load(std::memory_order_relaxed), liveByteCount.load(std::memory_order_relaxed)};
}

} // namespace velmet_test
