/*
 * Lets a test make file-mapping calls fail on its own thread; the plan is thread-local, so other
 * threads' calls are unaffected.
 */
#include "platform/win32/mapping_failures.h"

#include "platform/failure_plan.h"
#include "platform/win32/win32_test.h"

namespace {

thread_local platform_test::FailurePlan plan;

} // namespace

namespace win32 {

bool mappingCallFails()
{
    return plan.nextCallFails();
}

} // namespace win32

namespace win32_test {

void failMappings(long successes, long failures)
{
    plan.arm(successes, failures);
}

void stopFailingMappings()
{
    plan.disarm();
}

} // namespace win32_test
