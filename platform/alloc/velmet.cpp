#include "platform/alloc/velmet.h"
#include "platform/alloc/velmet_test.h"
#include "platform/failure_plan.h"

#include <cstdlib>

namespace {

thread_local platform_test::FailurePlan plan;

} // namespace

extern "C" void* Mem_Alloc(int size)
{
    if (size < 0 || plan.nextCallFails())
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

} // namespace velmet_test
