#pragma once

// The failures armed for the runtime's calls across every device of the process
// (d3d9_test::failCalls): each call of a kind of d3d9_test::Call is counted here.

#include "platform/failure_plan.h"

#include <atomic>

namespace d3d9rt {

constinit inline platform_test::SharedFailurePlan callFailures;

// Set when a failure is first armed for the runtime's calls, on one device (failNextCall) or by
// callFailures, and never cleared. Until then a call that can fail pays one load for failures;
// from then on it takes the out-of-line path that finds what is armed. Only tests arm failures:
// the program and the benchmarks never leave the one load.
constinit inline std::atomic<bool> failuresEverArmed{false};

inline void noteFailureArmed()
{
    failuresEverArmed.store(true, std::memory_order_relaxed);
}

} // namespace d3d9rt
