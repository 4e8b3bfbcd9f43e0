#pragma once

// The failures armed for the runtime's calls across every device of the process
// (d3d9_test::failCalls): each call of a kind of d3d9_test::Call is counted here.

#include "platform/failure_plan.h"

namespace d3d9rt {

constinit inline platform_test::SharedFailurePlan callFailures;

} // namespace d3d9rt
