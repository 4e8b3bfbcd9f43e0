// Present parameters, device creation with its fall-back to the reference device, and release.

#include "d3dapp/d3d_application.h"

#include "core/log_stream.h"
#include "d3dapp/error_messages.h"
#include "d3dapp/framework_globals.h"
#include "platform/windows/window.h"

#include <cstring>

namespace {

// creationTarget looks for this as a case-sensitive substring of the adapter description.
constexpr const char* performanceAdapterMark = "PerfHUD";

// Pure hardware processing keeps the hardware flag beside D3DCREATE_PUREDEVICE, because Direct3D 9
// accepts a pure device only with hardware vertex processing.
DWORD behaviorFlags(VertexProcessingKind kind)
{
    switch (kind) {
    case softwareVertexProcessing:
        return D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    case mixedVertexProcessing:
        return D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    case hardwareVertexProcessing:
        return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    case pureHardwareVertexProcessing:
        return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE | D3DCREATE_MULTITHREADED;
    }
    // Reached for a value outside the enumeration; the result then carries no vertex-processing
    // flag, though CreateDevice needs exactly one.
    return 0;
}

// The right and bottom edges of a RECT are exclusive, so the plain difference is the size: left
// 100 and right 1124 give 1024.
UINT width(const RECT& rect) { return static_cast<UINT>(rect.right - rect.left); }
UINT height(const RECT& rect) { return static_cast<UINT>(rect.bottom - rect.top); }

} // namespace

// Rebuilds the parameters from zero on each call, so nothing survives from an earlier device. The
// caller must have set windowedNow, and the current half must have a configuration, since it is
// dereferenced unchecked.
void CD3DApplication::fillPresentParameters()
{
    const DeviceSettingsHalf& half = settings.current();
    D3DPRESENT_PARAMETERS& params = presentParameters;
    params = D3DPRESENT_PARAMETERS{};
    if (windowedNow) {
        // A supplied window is measured afresh here; otherwise clientRect is used as it already
        // stands.
        if (windowSupplied) {
            GetWindowRect(window, &windowRect);
            GetClientRect(window, &clientRect);
        }
        params.BackBufferWidth = width(clientRect);
        params.BackBufferHeight = height(clientRect);
    } else {
        params.BackBufferWidth = half.displayMode.Width;
        params.BackBufferHeight = half.displayMode.Height;
    }
    params.BackBufferFormat = half.config->backBufferFormat;
    params.BackBufferCount = 1;
    params.MultiSampleType = half.multiSampleType;
    params.MultiSampleQuality = half.multiSampleQuality;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = settings.windowed;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = half.depthStencilFormat;
    // With this flag the depth-stencil contents are undefined after Present, so each frame has to
    // clear them before relying on them.
    params.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    // Direct3D 9 requires a refresh rate of 0 for a windowed device.
    params.FullScreen_RefreshRateInHz = windowedNow ? 0 : settings.fullscreenHalf.displayMode.RefreshRate;
    params.PresentationInterval = half.presentInterval;
}

// Without d_grPerf the target is the adapter and device type of the chosen half. With it the
// settings are ignored: the first adapter whose description holds the mark is used with the
// reference type, and if none matches, adapter 0 with the HAL type remains.
void CD3DApplication::creationTarget(const DeviceSettingsHalf& half, UINT& adapter, D3DDEVTYPE& type) const
{
    if (!g_cvarGrPerf->value.boolean) {
        adapter = half.config->adapterOrdinal;
        type = half.device->deviceType;
        return;
    }
    adapter = 0;
    type = D3DDEVTYPE_HAL;
    const UINT count = g_d3d->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < count; ++ordinal) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        g_d3d->GetAdapterIdentifier(ordinal, 0, &identifier);
        if (std::strstr(identifier.Description, performanceAdapterMark)) {
            adapter = ordinal;
            type = D3DDEVTYPE_REF;
            return;
        }
    }
}

// Creates the device for the current half and then runs onDeviceReady; deviceReady becomes true
// only when both succeed. Other failures may go to fallBackToReference, which picks new settings
// and calls this method again.
HRESULT CD3DApplication::createDevice()
{
    DeviceSettingsHalf& half = settings.current();
    // A half that was never chosen (no configuration of that kind exists) has nothing to create.
    if (!half.device)
        return appErrNoCompatibleDevices;
    const DeviceEntry& device = *half.device;
    windowedNow = settings.windowed;

    // A window's style decides how much of it is client area, so it is applied before
    // fillPresentParameters measures a supplied window.
    applyWindowStyle();
    fillPresentParameters();
    if (!(device.caps.CursorCaps & D3DCURSORCAPS_COLOR))
        QEL::logLine("MESSAGE", "Hardware cursor at hi resolution is not supported");
    if (device.caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE)
        showError(appErrNullRefDevice, reportWarning);

    UINT adapter = 0;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    creationTarget(half, adapter, type);
    HRESULT result = g_d3d->CreateDevice(adapter, type, focusWindow, behaviorFlags(half.vertexProcessing),
                                         &presentParameters, &g_d3dDevice);
    if (SUCCEEDED(result)) {
        if (clipCursor)
            confineCursor();
        result = onDeviceReady();
        if (SUCCEEDED(result)) {
            deviceReady = true;
            return S_OK;
        }
        // deviceReady has not been set on this path, so destroyDevice releases the device without
        // calling onDeviceLost.
        destroyDevice();
    }
    // Missing media is returned as it is, since another device would not supply the files. The
    // device type tested is that of the settings, not the one from creationTarget; a non-HAL
    // device ends here, which keeps the fall-back from repeating itself.
    if (result == appErrMediaNotFound || result == errFileNotFound || device.deviceType != D3DDEVTYPE_HAL)
        return result;
    return fallBackToReference(result);
}

// Returns the original failure when no windowed settings can be picked. Otherwise the user is told
// of that failure and the result is that of the second creation.
HRESULT CD3DApplication::fallBackToReference(HRESULT failure)
{
    if (!pickWindowedSettings(false, true))
        return failure;
    windowedNow = true;
    applyWindowStyle();
    restoreWindowPosition();
    showError(failure, reportReferenceFallback);
    return createDevice();
}

void CD3DApplication::destroyDevice()
{
    if (!g_d3dDevice)
        return;
    // The flag is cleared before the callback, so a nested call to destroyDevice would not run
    // onDeviceLost twice.
    if (deviceReady) {
        deviceReady = false;
        onDeviceLost();
    }
    // Release returns the references still held. A count above 0 is only logged, and the global
    // pointer is dropped either way.
    if (g_d3dDevice->Release() > 0)
        QEL::logLine("ERROR", "D3DDevice not released!!!");
    g_d3dDevice = nullptr;
}
