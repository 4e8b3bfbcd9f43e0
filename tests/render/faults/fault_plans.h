#pragma once

// The faults a life can be given: its Nth allocation, or its Nth call of the Direct3D 9 or the D3DX
// stand-in that can be made to fail. Whichever is chosen, all three are counted.

#include <optional>
#include <string_view>

namespace render_faults {

enum class Plan { none, allocation, d3d9, d3dx };

// "allocation", "d3d9" or "d3dx".
std::optional<Plan> planByName(std::string_view name);

// Counts from here, and makes the Nth allocation or call of the plan fail.
void arm(Plan plan, long n);
// Failures the plan has given since arm.
long failedCalls(Plan plan);

struct Counts {
    long allocations;
    long d3d9Calls;
    long d3dxCalls;
};
// Stops counting and failing; what was counted since arm.
Counts disarm();

// The name of the kind of call that failed ("Lock", "CompileEffect", ...); "-" when none did or
// the plan fails allocations.
const char* failedCallName(Plan plan);

} // namespace render_faults
