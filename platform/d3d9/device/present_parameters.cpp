/*
 * Decides whether a device can be created or reset with the given behaviour flags and presentation
 * parameters. acceptPresentParameters fills in defaults on a copy, finds the display format, then
 * passes the copy through the helpers for mode, interval, depth buffer and multisampling. The
 * defaults must come first, since later checks compare the final back-buffer format. The caller's
 * structure changes only on success.
 */
#include "platform/d3d9/device/present_parameters.h"

#include "platform/d3d9/format_info.h"

#include <algorithm>
#include <bit>

namespace d3d9rt {
namespace {

constexpr DWORD vertexProcessingFlags =
    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;

// The display format that shows a full-screen back buffer of this format.
D3DFORMAT displayFormatOf(D3DFORMAT backBuffer)
{
    // The first display format that fits wins, so the order of the list matters if a back buffer
    // fits several.
    for (D3DFORMAT display : {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10}) {
        if (backBufferFitsDisplay(display, backBuffer))
            return display;
    }
    return D3DFMT_UNKNOWN;
}

bool acceptsInterval(const D3DCAPS9& caps, UINT interval, bool windowed)
{
    if (interval == D3DPRESENT_INTERVAL_DEFAULT)
        return true;
    // In a window only the default, one and immediate intervals are possible, whatever the driver
    // offers for full screen.
    if (windowed && interval != D3DPRESENT_INTERVAL_ONE && interval != D3DPRESENT_INTERVAL_IMMEDIATE)
        return false;
    // Exactly one interval may be named: ONE | TWO is 3, has two bits and is refused even if the
    // driver supports both.
    return std::has_single_bit(interval) && (caps.PresentationIntervals & interval) != 0;
}

bool hasFullscreenMode(const AdapterDescription& adapter, const D3DPRESENT_PARAMETERS& params, D3DFORMAT display)
{
    // Size and format must match a listed mode exactly; a refresh rate of 0 accepts any rate.
    return std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](const D3DDISPLAYMODE& mode) {
        return mode.Format == display && mode.Width == params.BackBufferWidth &&
               mode.Height == params.BackBufferHeight &&
               (params.FullScreen_RefreshRateInHz == 0 || mode.RefreshRate == params.FullScreen_RefreshRateInHz);
    });
}

HRESULT acceptDepthStencil(const DeviceTypeChecks& checks, D3DFORMAT display, const D3DPRESENT_PARAMETERS& params)
{
    if (!params.EnableAutoDepthStencil)
        return D3D_OK;
    if (FAILED(checks.checkDeviceFormat(display, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                        params.AutoDepthStencilFormat)) ||
        FAILED(checks.checkDepthStencilMatch(display, params.BackBufferFormat, params.AutoDepthStencilFormat)))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT acceptMultiSample(const DeviceTypeChecks& checks, const D3DPRESENT_PARAMETERS& params)
{
    if (params.MultiSampleType == D3DMULTISAMPLE_NONE)
        return params.MultiSampleQuality == 0 ? D3D_OK : D3DERR_INVALIDCALL;
    // Multisampling needs the discard swap effect and a back buffer that is not lockable.
    if (params.SwapEffect != D3DSWAPEFFECT_DISCARD || (params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER))
        return D3DERR_INVALIDCALL;
    DWORD levels = 0;
    // levels is a count, so the highest valid quality is levels - 1.
    if (FAILED(checks.checkMultiSampleType(params.BackBufferFormat, params.MultiSampleType, &levels)) ||
        params.MultiSampleQuality >= levels)
        return D3DERR_INVALIDCALL;
    // The automatic depth buffer shares the back buffer's sample type, so its format has to
    // support that type too.
    if (params.EnableAutoDepthStencil &&
        FAILED(checks.checkMultiSampleType(params.AutoDepthStencilFormat, params.MultiSampleType, nullptr)))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

} // namespace

HRESULT acceptBehaviorFlags(const D3DCAPS9& caps, DWORD flags)
{
    const DWORD vertexProcessing = flags & vertexProcessingFlags;
    // Exactly one vertex processing mode is required; none at all has no bit set and fails as two
    // would.
    if (!std::has_single_bit(vertexProcessing))
        return D3DERR_INVALIDCALL;
    // Mixed processing counts as hardware here, so it needs the transform and lighting capability,
    // yet a pure device accepts only the hardware flag itself.
    const bool hardware = vertexProcessing != D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    if (hardware && !(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCREATE_PUREDEVICE) &&
        (vertexProcessing != D3DCREATE_HARDWARE_VERTEXPROCESSING || !(caps.DevCaps & D3DDEVCAPS_PUREDEVICE)))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT acceptPresentParameters(const DeviceTypeChecks& checks, HWND focusWindow, D3DPRESENT_PARAMETERS& params)
{
    D3DPRESENT_PARAMETERS accepted = params;
    const AdapterDescription& adapter = checks.adapter();
    // One of the two windows is enough.
    if (accepted.hDeviceWindow == nullptr && focusWindow == nullptr)
        return D3DERR_INVALIDCALL;
    if (accepted.SwapEffect < D3DSWAPEFFECT_DISCARD || accepted.SwapEffect > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    if (accepted.BackBufferCount > D3DPRESENT_BACK_BUFFERS_MAX ||
        (accepted.SwapEffect == D3DSWAPEFFECT_COPY && accepted.BackBufferCount > 1))
        return D3DERR_INVALIDCALL;
    // A count of 0 means one back buffer, and the caller sees the 1 after success.
    accepted.BackBufferCount = std::max(accepted.BackBufferCount, 1u);

    D3DFORMAT display;
    if (accepted.Windowed) {
        // A window is shown in the desktop's format, and the refresh rate belongs to the desktop,
        // so asking for one is refused.
        display = adapter.desktop.Format;
        if (accepted.FullScreen_RefreshRateInHz != 0)
            return D3DERR_INVALIDCALL;
        if (accepted.BackBufferFormat == D3DFMT_UNKNOWN)
            accepted.BackBufferFormat = display;
        if (accepted.BackBufferWidth == 0)
            accepted.BackBufferWidth = adapter.desktop.Width;
        if (accepted.BackBufferHeight == 0)
            accepted.BackBufferHeight = adapter.desktop.Height;
    } else {
        // Full screen fills in no size or format: the values must match one of the adapter's modes
        // as given.
        display = displayFormatOf(accepted.BackBufferFormat);
        if (!hasFullscreenMode(adapter, accepted, display))
            return D3DERR_INVALIDCALL;
    }
    if (FAILED(checks.checkDeviceType(display, accepted.BackBufferFormat, accepted.Windowed)))
        return D3DERR_INVALIDCALL;
    if (!acceptsInterval(checks.device().caps, accepted.PresentationInterval, accepted.Windowed))
        return D3DERR_INVALIDCALL;
    if (FAILED(acceptDepthStencil(checks, display, accepted)) || FAILED(acceptMultiSample(checks, accepted)))
        return D3DERR_INVALIDCALL;
    // Reached only when every check has passed, so a refused call leaves params as it came.
    params = accepted;
    return D3D_OK;
}

} // namespace d3d9rt
