#include "platform/alloc/velmet.h"
#include "platform/alloc/velmet_test.h"

#include <cstdlib>

namespace {

// Armed failure of the calling thread: successes still allowed, then failures to give.
struct FailurePlan {
    long successesLeft = 0;
    long failuresLeft = 0;
    long failed = 0;
};

thread_local FailurePlan plan;

bool shouldFail()
{
    if (plan.failuresLeft == 0)
        return false;
    if (plan.successesLeft > 0) {
        --plan.successesLeft;
        return false;
    }
    --plan.failuresLeft;
    ++plan.failed;
    return true;
}

} // namespace

extern "C" void* Mem_Alloc(int size)
{
    if (size < 0 || shouldFail())
        return nullptr;
    // A zero-byte request still gets a distinct block, as operator new requires.
    return std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
}

extern "C" void Mem_Free(void* block)
{
    std::free(block);
}

namespace velmet_test {

void failAllocations(long successes, long failures)
{
    plan.successesLeft = successes;
    plan.failuresLeft = failures;
    plan.failed = 0;
}

void stopFailing()
{
    plan.successesLeft = 0;
    plan.failuresLeft = 0;
}

long failedAllocations()
{
    return plan.failed;
}

} // namespace velmet_test
