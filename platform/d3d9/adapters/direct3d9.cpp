/*
 * Answers adapter queries from a list of descriptions fixed at creation and starts devices from
 * it. A query turns the ordinal into a description; those that also name a device type go through
 * one lookup that yields a DeviceTypeChecks, which does the format work. Device creation uses the
 * same lookup, then validates the request before handing over to Device::create. Direct3DCreate9
 * at the end loads the descriptions and builds the object, so it has to run before anything else
 * here.
 */
#include "platform/d3d9/adapters/direct3d9.h"

#include "platform/d3d9/adapters/runtime_source.h"
#include "platform/d3d9/device/device.h"
#include "platform/d3d9/device/present_parameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace d3d9rt {
namespace {

// Driver version 6.14.10.9371, as a driver of the platform's era reports it.
constexpr std::int64_t driverVersion = 0x0006000E000A249B;

// Copies into a fixed array, cutting long text so that the terminator fits: with size 4, "abcdef"
// becomes "abc". The size must be at least 1, or size - 1 wraps around.
void copyText(char* target, std::size_t size, const std::string& text)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

} // namespace

const AdapterDescription* Direct3D9::adapter(UINT ordinal) const
{
    return ordinal < adapters_.size() ? &adapters_[ordinal] : nullptr;
}

HRESULT Direct3D9::deviceType(UINT ordinal, D3DDEVTYPE type, std::optional<DeviceTypeChecks>& checks) const
{
    const AdapterDescription* found = adapter(ordinal);
    if (found == nullptr)
        return D3DERR_INVALIDCALL;
    const DeviceTypeDescription* device = found->device(type);
    if (device == nullptr)
        return D3DERR_NOTAVAILABLE;
    // The checks keep references into adapters_, so they must not outlive this object. They are
    // filled in only on this path, and callers therefore test the result before dereferencing the
    // optional.
    checks.emplace(*found, *device);
    return D3D_OK;
}

UINT Direct3D9::GetAdapterCount()
{
    return static_cast<UINT>(adapters_.size());
}

HRESULT Direct3D9::GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier)
{
    const AdapterDescription* found = adapter(Adapter);
    // An unknown flag bit fails the call instead of being ignored.
    if (found == nullptr || pIdentifier == nullptr || (Flags & ~D3DENUM_WHQL_LEVEL) != 0)
        return D3DERR_INVALIDCALL;
    // Value initialization zeroes the fields that are not set below.
    D3DADAPTER_IDENTIFIER9 identifier{};
    copyText(identifier.Driver, sizeof identifier.Driver, found->driver);
    copyText(identifier.Description, sizeof identifier.Description, found->description);
    // Device names count from 1 while ordinals count from 0, so adapter 0 becomes \\.\DISPLAY1.
    std::snprintf(identifier.DeviceName, sizeof identifier.DeviceName, "\\\\.\\DISPLAY%u", Adapter + 1);
    identifier.DriverVersion.QuadPart = driverVersion;
    identifier.VendorId = found->vendorId;
    identifier.DeviceId = found->deviceId;
    // Vendor 0x1234 with device 0x5678 gives 0x12345678 as the first part, so a device id has to
    // fit in 16 bits. The ordinal in the second part keeps two adapters with equal ids apart.
    identifier.DeviceIdentifier = {found->vendorId << 16 | found->deviceId, static_cast<WORD>(Adapter), 0x9D3D, {}};
    identifier.WHQLLevel = (Flags & D3DENUM_WHQL_LEVEL) ? 1 : 0;
    *pIdentifier = identifier;
    return D3D_OK;
}

UINT Direct3D9::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format)
{
    const AdapterDescription* found = adapter(Adapter);
    if (found == nullptr)
        return 0;
    // Uses the same filter as EnumAdapterModes, so the valid mode numbers there run from 0 to this
    // count minus 1. An unknown adapter has no modes rather than an error.
    return static_cast<UINT>(std::count_if(found->modes.begin(), found->modes.end(),
                                           [Format](const D3DDISPLAYMODE& mode) { return mode.Format == Format; }));
}

HRESULT Direct3D9::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode)
{
    const AdapterDescription* found = adapter(Adapter);
    if (found == nullptr || pMode == nullptr)
        return D3DERR_INVALIDCALL;
    UINT index = 0;
    for (const D3DDISPLAYMODE& mode : found->modes) {
        if (mode.Format != Format)
            continue;
        // The index advances on matching modes only. With formats A, B, A in the list, asking for
        // mode 1 of A returns the third entry, and mode 2 falls out of the loop as an invalid
        // call.
        if (index++ == Mode) {
            *pMode = mode;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Direct3D9::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    const AdapterDescription* found = adapter(Adapter);
    // The desktop mode comes from the description taken at creation, so a later change of the
    // display's mode does not show here.
    if (found == nullptr || pMode == nullptr)
        return D3DERR_INVALIDCALL;
    *pMode = found->desktop;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT BackBufferFormat, BOOL bWindowed)
{
    std::optional<DeviceTypeChecks> checks;
    const HRESULT found = deviceType(Adapter, DevType, checks);
    return FAILED(found) ? found : checks->checkDeviceType(AdapterFormat, BackBufferFormat, bWindowed);
}

HRESULT Direct3D9::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                     D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    std::optional<DeviceTypeChecks> checks;
    const HRESULT found = deviceType(Adapter, DeviceType, checks);
    return FAILED(found) ? found : checks->checkDeviceFormat(AdapterFormat, Usage, RType, CheckFormat);
}

// The windowed flag is left unnamed because the answer does not depend on it.
HRESULT Direct3D9::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL,
                                              D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels)
{
    std::optional<DeviceTypeChecks> checks;
    const HRESULT found = deviceType(Adapter, DeviceType, checks);
    return FAILED(found) ? found : checks->checkMultiSampleType(SurfaceFormat, MultiSampleType, pQualityLevels);
}

HRESULT Direct3D9::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                          D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat)
{
    std::optional<DeviceTypeChecks> checks;
    const HRESULT found = deviceType(Adapter, DeviceType, checks);
    return FAILED(found) ? found
                         : checks->checkDepthStencilMatch(AdapterFormat, RenderTargetFormat, DepthStencilFormat);
}

HRESULT Direct3D9::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps)
{
    std::optional<DeviceTypeChecks> checks;
    // A null target skips the lookup and leaves the optional empty, so the failure return below
    // must come before the dereference.
    const HRESULT found = pCaps == nullptr ? D3DERR_INVALIDCALL : deviceType(Adapter, DeviceType, checks);
    if (FAILED(found))
        return found;
    *pCaps = checks->device().caps;
    return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                D3DPRESENT_PARAMETERS* pPresentationParameters,
                                IDirect3DDevice9** ppReturnedDeviceInterface)
{
    if (pPresentationParameters == nullptr || ppReturnedDeviceInterface == nullptr)
        return D3DERR_INVALIDCALL;
    std::optional<DeviceTypeChecks> checks;
    if (const HRESULT found = deviceType(Adapter, DeviceType, checks); FAILED(found))
        return found;
    // Only a windowed device may come without a focus window at this point.
    if (hFocusWindow == nullptr && pPresentationParameters->Windowed == FALSE)
        return D3DERR_INVALIDCALL;
    // Whatever code these two return, the caller sees an invalid call.
    if (FAILED(acceptBehaviorFlags(checks->device().caps, BehaviorFlags)) ||
        FAILED(acceptPresentParameters(*checks, hFocusWindow, *pPresentationParameters)))
        return D3DERR_INVALIDCALL;
    // A description can make creation fail with a chosen result. It is tested after validation, so
    // a bad request is still reported as an invalid call.
    if (FAILED(checks->device().createResult))
        return checks->device().createResult;
    return Device::create(*this, *checks, hFocusWindow, BehaviorFlags, *pPresentationParameters,
                          ppReturnedDeviceInterface);
}

} // namespace d3d9rt

IDirect3D9* Direct3DCreate9(UINT SDKVersion)
{
    // A caller built against another SDK version gets null before any adapter is looked for.
    if (SDKVersion != D3D_SDK_VERSION)
        return nullptr;
    std::optional<d3d9rt::RuntimeDescription> runtime = d3d9rt::loadRuntimeDescription();
    if (!runtime || !runtime->available)
        return nullptr;
    // With nothrow, a failed allocation of the object gives null like the other failures.
    return new (std::nothrow) d3d9rt::Direct3D9(std::move(runtime->adapters));
}
