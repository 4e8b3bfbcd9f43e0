// Construction, the window, and bringing up Direct3D.

#include "d3dapp/d3d_application.h"

#include "d3dapp/error_messages.h"
#include "d3dapp/framework_globals.h"
#include "d3dapp/render_states.h"
#include "platform/windows/gdi.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/window.h"

namespace {

constexpr UINT minimumModeWidth = 1024;
constexpr UINT minimumModeHeight = 768;
constexpr UINT minimumDepthBits = 24;
constexpr UINT minimumStencilBits = 8;
constexpr const char* windowClassName = "D3D Window";

} // namespace

// The minimums have to be in the catalog before its build() runs, because modes and formats are
// filtered by them while they are gathered.
CD3DApplication::CD3DApplication(bool startFullscreen)
    : title(g_cvarWndTitle->stringValue), startFullscreen(startFullscreen)
{
    catalog.minimumWidth = minimumModeWidth;
    catalog.minimumHeight = minimumModeHeight;
    catalog.minimumDepthBits = minimumDepthBits;
    catalog.minimumStencilBits = minimumStencilBits;
    g_d3d = nullptr;
    g_d3dDevice = nullptr;
}

// The device goes before the Direct3D object that created it. Virtual calls made from here reach
// this class's versions, since the derived part is already destroyed.
CD3DApplication::~CD3DApplication()
{
    destroyDevice();
    window = nullptr;
    if (g_d3d) {
        g_d3d->Release();
        g_d3d = nullptr;
    }
}

HRESULT CD3DApplication::attachWindow(HWND target)
{
    window = target;
    windowSupplied = true;
    return initDirect3D();
}

// When a window is already set it is kept, and the three arguments are not used.
HRESULT CD3DApplication::createWindow(HINSTANCE instance, WNDPROC windowProcedure, WORD iconId)
{
    windowSupplied = false;
    if (!window)
        registerAndCreateWindow(instance, windowProcedure, iconId);
    return initDirect3D();
}

void CD3DApplication::registerAndCreateWindow(HINSTANCE instance, WNDPROC windowProcedure, WORD iconId)
{
    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = windowClassName;
    RegisterClassA(&windowClass);

    savedStyle = WS_CAPTION;
    // The rectangle starts as the wanted client area and is grown by the caption and borders. Its
    // left and top edges can become negative, which is why the size below is taken from edge
    // differences.
    windowRect = RECT{0, 0, creationWidth, creationHeight};
    AdjustWindowRect(&windowRect, savedStyle, FALSE);
    // The style has no WS_VISIBLE, so the window starts hidden. The window procedure already
    // receives messages such as WM_CREATE during this call, before `window` is assigned.
    window = CreateWindowExA(WS_EX_APPWINDOW, windowClassName, title.c_str(), savedStyle, 0, 0,
                             windowRect.right - windowRect.left, windowRect.bottom - windowRect.top, nullptr, nullptr,
                             instance, nullptr);
}

// Runs the stages in a fixed order: catalog, window state, settings, the derived class's hook,
// device. After the first failure the later stages are skipped and that code is the one shown.
HRESULT CD3DApplication::initDirect3D()
{
    g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!g_d3d)
        return showError(appErrNoDirect3D, reportFatal);

    HRESULT result = catalog.build();
    if (SUCCEEDED(result)) {
        if (!focusWindow)
            focusWindow = window;
        // Style and rectangles are recorded before the device exists, while the window still has
        // its windowed look; applyWindowStyle and restoreWindowPosition go back to these values.
        savedStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        GetWindowRect(window, &windowRect);
        GetClientRect(window, &clientRect);
        result = chooseStartSettings();
    }
    if (SUCCEEDED(result))
        result = beforeDeviceCreation();
    if (SUCCEEDED(result))
        result = createDevice();
    if (SUCCEEDED(result))
        return S_OK;

    g_d3d->Release();
    g_d3d = nullptr;
    return showError(result, reportFatal);
}

HRESULT CD3DApplication::beforeDeviceCreation()
{
    // SendMessage returns only after the window procedure has handled the message, so the paint
    // handler has run before device creation begins.
    SendMessageA(window, WM_PAINT, 0, 0);
    return S_OK;
}

// Hands the new device to the render state code; onDeviceLost takes it away again. An override
// that leaves out the base call also leaves out this step.
HRESULT CD3DApplication::onDeviceReady()
{
    RenderStates::init(g_d3dDevice);
    return S_OK;
}

HRESULT CD3DApplication::onDeviceLost()
{
    RenderStates::clearDevice();
    return S_OK;
}

// Follows `windowedNow`, which therefore has to hold the new mode before the call.
HRESULT CD3DApplication::applyWindowStyle()
{
    if (windowedNow) {
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(savedStyle));
        if (savedMenu) {
            SetMenu(window, savedMenu);
            savedMenu = nullptr;
        }
    } else {
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
        // A menu already saved is not overwritten. Otherwise a second call in full screen would
        // read the detached, null menu and lose the real one.
        if (!savedMenu) {
            savedMenu = GetMenu(window);
            SetMenu(window, nullptr);
        }
    }
    return S_OK;
}

void CD3DApplication::confineCursor()
{
    if (windowedNow) {
        ClipCursor(nullptr);
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    ClipCursor(&client);
}

void CD3DApplication::restoreWindowPosition()
{
    // initDirect3D takes these edges with GetWindowRect, so they include the frame and need no
    // AdjustWindowRect here.
    SetWindowPos(window, HWND_NOTOPMOST, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                 windowRect.bottom - windowRect.top, SWP_SHOWWINDOW);
}
