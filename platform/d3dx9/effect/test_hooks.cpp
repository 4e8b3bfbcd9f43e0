/*
 * Keeps process-wide counters, a call-log switch and failures to inject, which tests control
 * through d3dx9_test and the effect code reaches through d3dxfx. Failures come from two sources, a
 * code armed for one kind of call and a plan shared by all kinds, and takeFailure merges them. The
 * state outlives a single test, so each test has to undo what it set.
 */
#include "platform/d3dx9/effect/test_hooks.h"

#include "platform/d3dx9/effect/effect.h"
#include "platform/failure_plan.h"

#include <array>
#include <atomic>

namespace d3dxfx {
namespace {

std::atomic<unsigned> compilerCreations{0};
std::atomic<unsigned> compilations{0};
std::atomic<bool> callLog{false};
// One slot per Call value, with D3D_OK meaning that nothing is armed.
std::array<std::atomic<HRESULT>, static_cast<std::size_t>(d3dx9_test::Call::count)> failures{};
platform_test::SharedFailurePlan callFailures;

Effect& runtimeEffect(ID3DXEffect* effect)
{
    return *static_cast<Effect*>(effect);
}

} // namespace

void countCompilerCreation()
{
    ++compilerCreations;
}

void countCompilation()
{
    ++compilations;
}

HRESULT takeFailure(d3dx9_test::Call call)
{
    // The plan is asked even when an armed code then wins, so it sees each call that comes here.
    const HRESULT planned = callFailures.nextCallFailure(static_cast<int>(call));
    // The exchange reads and clears the slot in one step, so an armed failure reaches one caller
    // only, even across threads.
    const HRESULT armed = failures[static_cast<std::size_t>(call)].exchange(D3D_OK);
    return armed == D3D_OK ? planned : armed;
}

bool callLogOn()
{
    return callLog.load(std::memory_order_relaxed);
}

} // namespace d3dxfx

namespace d3dx9_test {

unsigned compilerCreations()
{
    return d3dxfx::compilerCreations;
}

unsigned compilations()
{
    return d3dxfx::compilations;
}

void resetCounts()
{
    d3dxfx::compilerCreations = 0;
    d3dxfx::compilations = 0;
}

void failNextCall(Call call, HRESULT code)
{
    d3dxfx::failures[static_cast<std::size_t>(call)] = code;
}

void failCalls(long successes, long failures, HRESULT code)
{
    d3dxfx::callFailures.arm(successes, failures, code);
}

void stopFailingCalls()
{
    d3dxfx::callFailures.disarm();
}

long countedCalls()
{
    return d3dxfx::callFailures.calls();
}

Call lastFailedCall()
{
    return d3dxfx::callFailures.lastFailed(Call::count);
}

unsigned lostDeviceCount(ID3DXEffect* effect)
{
    return d3dxfx::runtimeEffect(effect).lostDeviceCount();
}

unsigned resetDeviceCount(ID3DXEffect* effect)
{
    return d3dxfx::runtimeEffect(effect).resetDeviceCount();
}

std::vector<std::string> effectCalls(ID3DXEffect* effect)
{
    return d3dxfx::runtimeEffect(effect).calls();
}

unsigned effectCallCount(ID3DXEffect* effect)
{
    return d3dxfx::runtimeEffect(effect).callCount();
}

void setCallLog(bool on)
{
    d3dxfx::callLog.store(on, std::memory_order_relaxed);
}

} // namespace d3dx9_test
