/*
 * Translates a plan and its N into settings for the allocation, Direct3D 9 and D3DX counters, and
 * reads their results back. The state lives in those counters, so arm comes first, the failure
 * queries follow, and disarm ends the run with the totals.
 */
#include "tests/render/faults/fault_plans.h"

#include "platform/alloc/velmet_test.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3dx9/d3dx9_test.h"

#include <array>

namespace render_faults {
namespace {

// What a failing call of either stand-in gives: every call that can fail may give it.
constexpr HRESULT failureCode = D3DERR_INVALIDCALL;

// Indexed by the value of Call, so the names must keep the enum's order. A missing name would
// still compile and leave a null pointer at the end.
constexpr std::array<const char*, static_cast<std::size_t>(d3d9_test::Call::count)> d3d9CallNames = {
    "Reset", "Present", "CreateOffscreenPlainSurface", "SetCursorProperties", "CreateVertexBuffer",
    "CreateIndexBuffer", "Lock", "Unlock", "CreateVertexDeclaration", "CreateTexture", "CreateCubeTexture",
    "CreateDepthStencilSurface", "GetLevelDesc", "SetRenderTarget", "GetRenderTarget", "SetDepthStencilSurface",
    "GetDepthStencilSurface", "SetViewport", "GetViewport", "SetTexture", "Clear", "StretchRect"};

constexpr std::array<const char*, static_cast<std::size_t>(d3dx9_test::Call::count)> d3dxCallNames = {
    "CreateEffectCompiler", "CompileEffect", "CreateEffect", "CreateEffectPool", "GetShaderConstantTable"};

template <class Call, std::size_t size>
const char* nameOf(Call call, const std::array<const char*, size>& names)
{
    // The value count, which stands for no failed call, equals size and so gives "-".
    const auto index = static_cast<std::size_t>(call);
    return index < size ? names[index] : "-";
}

} // namespace

std::optional<Plan> planByName(std::string_view name)
{
    if (name == "allocation")
        return Plan::allocation;
    if (name == "d3d9")
        return Plan::d3d9;
    if (name == "d3dx")
        return Plan::d3dx;
    // Any other name lands here, "none" included.
    return std::nullopt;
}

void arm(Plan plan, long n)
{
    // One failure for the chosen plan and zero for the others, which are still armed so that they
    // count. For d3d9 with n = 3, the Direct3D 9 counter gets 2 and 1, the other two get 2 and 0.
    const auto failures = [plan](Plan own) { return plan == own ? 1L : 0L; };
    d3d9_test::failCalls(n - 1, failures(Plan::d3d9), failureCode);
    d3dx9_test::failCalls(n - 1, failures(Plan::d3dx), failureCode);
    // Last: the other plans' own memory is not the life's.
    velmet_test::failAllocations(n - 1, failures(Plan::allocation));
}

long failedCalls(Plan plan)
{
    switch (plan) {
    case Plan::allocation:
        return velmet_test::failedAllocations();
    case Plan::d3d9:
        // Only the last failed call is known here, so the answer is 0 or 1, not a tally.
        return d3d9_test::lastFailedCall() == d3d9_test::Call::count ? 0 : 1;
    case Plan::d3dx:
        return d3dx9_test::lastFailedCall() == d3dx9_test::Call::count ? 0 : 1;
    case Plan::none:
        break;
    }
    return 0;
}

Counts disarm()
{
    velmet_test::stopFailing();
    d3d9_test::stopFailingCalls();
    d3dx9_test::stopFailingCalls();
    // Filled by position, so the order must match the fields of Counts.
    return {velmet_test::countedAllocations(), d3d9_test::countedCalls(), d3dx9_test::countedCalls()};
}

const char* failedCallName(Plan plan)
{
    switch (plan) {
    case Plan::d3d9:
        return nameOf(d3d9_test::lastFailedCall(), d3d9CallNames);
    case Plan::d3dx:
        return nameOf(d3dx9_test::lastFailedCall(), d3dxCallNames);
    case Plan::allocation:
    case Plan::none:
        break;
    }
    return "-";
}

} // namespace render_faults
