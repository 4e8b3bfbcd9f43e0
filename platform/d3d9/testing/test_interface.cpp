/*
 * Gives tests a direct view into a device and ways to make it fail. Most functions cast the public
 * interface to the runtime's device through runtimeDevice and then read its states, bindings or
 * counters, bypassing the public getters. The failure plan of failCalls is different: it sits in
 * callFailures, outside any device, and stays armed until it is used up or stopFailingCalls
 * disarms it.
 */
#include "platform/d3d9/d3d9_test.h"

#include "platform/d3d9/adapters/runtime_source.h"
#include "platform/d3d9/device/device.h"

namespace d3d9_test {
namespace {

// The cast is unchecked: a null pointer or a device of another implementation must not be passed.
d3d9rt::Device& runtimeDevice(IDirect3DDevice9* device)
{
    return *static_cast<d3d9rt::Device*>(device);
}

// The value of a state the runtime knows; the tests name only those.
template <class Read>
DWORD readState(Read read)
{
    // The result of the read is dropped, so a getter that writes nothing yields this 0.
    DWORD value = 0;
    read(value);
    return value;
}

} // namespace

const char* adapterDescriptionVariable()
{
    return d3d9rt::adapterDescriptionVariable;
}

DWORD renderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state)
{
    return readState([&](DWORD& value) { return runtimeDevice(device).states().renderState(state, value); });
}

DWORD textureStageState(IDirect3DDevice9* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type)
{
    return readState(
        [&](DWORD& value) { return runtimeDevice(device).states().textureStageState(stage, type, value); });
}

DWORD samplerState(IDirect3DDevice9* device, DWORD sampler, D3DSAMPLERSTATETYPE type)
{
    return readState([&](DWORD& value) { return runtimeDevice(device).states().samplerState(sampler, type, value); });
}

D3DMATRIX transform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE type)
{
    // Starts as all zeros, which is what comes back if the call writes no matrix.
    D3DMATRIX matrix{};
    runtimeDevice(device).states().transform(type, matrix);
    return matrix;
}

D3DMATERIAL9 material(IDirect3DDevice9* device)
{
    return runtimeDevice(device).states().material();
}

D3DPRESENT_PARAMETERS presentParameters(IDirect3DDevice9* device)
{
    return runtimeDevice(device).presentParameters();
}

HWND focusWindow(IDirect3DDevice9* device)
{
    return runtimeDevice(device).focusWindow();
}

DWORD behaviorFlags(IDirect3DDevice9* device)
{
    return runtimeDevice(device).behaviorFlags();
}

Cursor cursor(IDirect3DDevice9* device)
{
    return runtimeDevice(device).cursor();
}

unsigned resetCount(IDirect3DDevice9* device)
{
    return runtimeDevice(device).resetCount();
}

unsigned presentCount(IDirect3DDevice9* device)
{
    return runtimeDevice(device).presentCount();
}

void loseDevice(IDirect3DDevice9* device)
{
    // Sets only the cooperative level. A test moves the device on with regainDevice, after which
    // it reports that it can be reset.
    runtimeDevice(device).setCooperativeLevel(D3DERR_DEVICELOST);
}

void regainDevice(IDirect3DDevice9* device)
{
    // The device is not usable straight away: D3DERR_DEVICENOTRESET tells the application that it
    // still has to call Reset.
    runtimeDevice(device).setCooperativeLevel(D3DERR_DEVICENOTRESET);
}

void failNextCall(IDirect3DDevice9* device, Call call, HRESULT code)
{
    // Armed on this one device, unlike the plan of failCalls.
    runtimeDevice(device).failNextCall(call, code);
}

void failCalls(long successes, long failures, HRESULT code)
{
    d3d9rt::noteFailureArmed();
    // With 2 successes and 1 failure, the first two counted calls go through and the third gives
    // the code.
    d3d9rt::callFailures.arm(successes, failures, code);
}

void stopFailingCalls()
{
    d3d9rt::callFailures.disarm();
}

long countedCalls()
{
    return d3d9rt::callFailures.calls();
}

Call lastFailedCall()
{
    return d3d9rt::callFailures.lastFailed(Call::count);
}

IDirect3DSurface9* renderTarget(IDirect3DDevice9* device, DWORD index)
{
    // No reference is added here, so a test must not release the pointer; the same holds for
    // depthStencilSurface and texture.
    return runtimeDevice(device).bindings().renderTargets.at(index);
}

IDirect3DSurface9* depthStencilSurface(IDirect3DDevice9* device)
{
    return runtimeDevice(device).bindings().depthStencil;
}

D3DVIEWPORT9 viewport(IDirect3DDevice9* device)
{
    return runtimeDevice(device).bindings().viewport;
}

IDirect3DBaseTexture9* texture(IDirect3DDevice9* device, DWORD stage)
{
    // Stage numbers are not array indexes as they stand, so they are mapped to a slot first. A
    // negative slot means the stage has none and gives null, which also keeps the cast to size_t
    // from wrapping.
    const int slot = d3d9rt::DeviceBindings::textureSlot(stage);
    return slot < 0 ? nullptr : runtimeDevice(device).bindings().textures[static_cast<std::size_t>(slot)];
}

std::vector<ClearRecord> clears(IDirect3DDevice9* device)
{
    // Returned by value, so the list a test holds does not grow with later clears.
    return runtimeDevice(device).bindings().clears;
}

std::vector<StretchRecord> stretches(IDirect3DDevice9* device)
{
    return runtimeDevice(device).bindings().stretches;
}

unsigned defaultPoolObjects(IDirect3DDevice9* device)
{
    return runtimeDevice(device).defaultPoolObjects();
}

} // namespace d3d9_test
