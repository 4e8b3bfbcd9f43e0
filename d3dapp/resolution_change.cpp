// Device reset, resolution change, window moves and the hardware cursor.

#include "d3dapp/d3d_application.h"

#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "platform/windows/gdi.h"
#include "platform/windows/window.h"

namespace {

// Moves the running application to another size or between windowed and fullscreen, keeping
// settings, window and device in step. changeResolution settles the size and stores it in the
// settings, then either refills presentParameters for resetDevice or, when the adapter or device
// type differs, destroys and creates the device. If the first attempt fails, it tries once more
// with another mode.
constexpr const char* changeResolutionName = "CD3DApplication::changeResolution";
constexpr UINT fallbackWidth = 1024;
constexpr UINT fallbackHeight = 768;

// A null configuration matches nothing, which sends the caller down the path that creates a
// device.
bool sameDeviceTarget(const FormatConfig* config, UINT adapterOrdinal, D3DDEVTYPE deviceType)
{
    return config && config->adapterOrdinal == adapterOrdinal && config->deviceType == deviceType;
}

} // namespace

HRESULT CD3DApplication::resetDevice()
{
    // Direct3D 9 refuses Reset while default-pool resources exist, so onDeviceLost comes first.
    // The flag is already false when a failed Reset is tried again, so onDeviceLost does not run
    // twice for one loss.
    if (deviceReady) {
        deviceReady = false;
        onDeviceLost();
    }
    const HRESULT reset = g_d3dDevice ? g_d3dDevice->Reset(&presentParameters) : D3DERR_INVALIDCALL;
    if (FAILED(reset)) {
        QEL::logLine("ERROR", "Can't reset device");
        return reset;
    }
    if (clipCursor)
        confineCursor();
    const HRESULT result = onDeviceReady();
    if (FAILED(result)) {
        // Undoes whatever onDeviceReady set up before it failed; deviceReady stays false.
        onDeviceLost();
        return result;
    }
    deviceReady = true;
    return S_OK;
}

HRESULT CD3DApplication::changeResolution(int width, int height, bool toggleWindowed, bool skipIfSame)
{
    // A copy, because the stored mode is overwritten below and this one is needed to go back.
    const D3DDISPLAYMODE oldMode = settings.current().displayMode;
    if (toggleWindowed)
        windowedNow = !windowedNow;
    // Runs after the toggle, so the default sizes are those of the mode being entered. A requested
    // dimension other than -1 wins over the variable.
    if (width == -1 && height == -1) {
        const CVar& sizes = windowedNow ? *g_cvarWndSizes : *g_cvarFsSizes;
        width = requestedWidth != -1 ? requestedWidth : static_cast<int>(sizes.value.floats[0]);
        height = requestedHeight != -1 ? requestedHeight : static_cast<int>(sizes.value.floats[1]);
    }
    QEL::logLine("MESSAGE", changeResolutionName, " width = ", width, " height = ", height);
    QEL::logLine("MESSAGE", changeResolutionName, " current width = ", oldMode.Width,
                 " current height = ", oldMode.Height);
    // A toggle goes on even at an equal size, since the window style and present parameters still
    // have to change.
    if (skipIfSame && !toggleWindowed && static_cast<int>(oldMode.Width) == width &&
        static_cast<int>(oldMode.Height) == height) {
        QEL::logLine("MESSAGE", changeResolutionName, " not change resolution");
        return S_OK;
    }

    const FormatConfig* oldConfig = settings.current().config;
    // Taken before settings.windowed changes, to compare the configuration in use with the one
    // selected afterwards.
    const UINT oldAdapter = oldConfig ? oldConfig->adapterOrdinal : 0;
    const D3DDEVTYPE oldDeviceType = oldConfig ? oldConfig->deviceType : D3DDEVTYPE_HAL;
    settings.windowed = windowedNow;
    settings.storeDisplayMode(D3DDISPLAYMODE{static_cast<UINT>(width), static_cast<UINT>(height),
                                             oldMode.RefreshRate, oldMode.Format});
    applyWindowStyle();

    // A device lost to an earlier failed change is created anew rather than reset.
    if (g_d3dDevice && sameDeviceTarget(settings.current().config, oldAdapter, oldDeviceType)) {
        fillPresentParameters();
        if (FAILED(resetDevice())) {
            settings.storeDisplayMode(oldMode);
            // resetDevice reads presentParameters, so restoring the stored mode has no effect on
            // the device until they are refilled.
            fillPresentParameters();
            resetDevice();
        }
    } else {
        destroyDevice();
        if (FAILED(createDevice())) {
            settings.storeDisplayMode(D3DDISPLAYMODE{fallbackWidth, fallbackHeight, oldMode.RefreshRate, oldMode.Format});
            destroyDevice();
            createDevice();
        }
    }
    if (windowedNow)
        restoreWindowPosition();
    return S_OK;
}

bool CD3DApplication::moveWindowTo(int x, int y)
{
    if (!windowedNow)
        return false;
    if (!MoveWindow(window, x, y, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top, TRUE))
        return false;
    // Both rectangles are read back from the system, which may have adjusted the move; a failed
    // move leaves them as they were.
    GetWindowRect(window, &windowRect);
    GetClientRect(window, &clientRect);
    return true;
}

void CD3DApplication::updateCursor()
{
    const auto cursor = reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(GetClassLongA(window, GCL_HCURSOR)));
    setCursorFromIcon(g_d3dDevice, cursor, true);
    confineCursor();
}
