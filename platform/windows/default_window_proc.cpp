// The default processing every window gets for the messages its procedure leaves alone.

#include "platform/windows/gdi.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/points.h"
#include "platform/windows/text.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <algorithm>

using namespace winsys;

namespace {

LRESULT copyTextOut(const Window& window, WPARAM size, LPARAM buffer)
{
    if (size == 0 || !buffer)
        return 0;
    if (window.windowClass->wide)
        return GetWindowTextW(window.handle, reinterpret_cast<LPWSTR>(buffer), static_cast<int>(size));
    return GetWindowTextA(window.handle, reinterpret_cast<LPSTR>(buffer), static_cast<int>(size));
}

LRESULT systemCommand(HWND handle, WPARAM command)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessageA(handle, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        break;
    default:
        break;
    }
    return 0;
}

// Alt+F4 closes the window the key was typed in: the system command goes to its top-level window.
void systemKey(HWND handle, WPARAM key, LPARAM flags)
{
    constexpr LPARAM altDown = 1 << 29;
    if (key == VK_F4 && (flags & altDown))
        PostMessageA(GetAncestor(handle, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
}

LRESULT setIcon(Window& window, WPARAM kind, LPARAM icon)
{
    HICON& slot = kind == ICON_BIG ? window.bigIcon : window.smallIcon;
    HICON previous = slot;
    slot = reinterpret_cast<HICON>(icon);
    notifyDisplay(window.handle, WindowChange::Icon);
    return reinterpret_cast<LRESULT>(previous);
}

// The window's place or size changed: WM_MOVE with its client area's new place (in its parent's
// client coordinates, on the screen for a top-level window), WM_SIZE with whether it is minimized
// and its client area's size.
void placementChanged(const Window& window, const WINDOWPOS& position)
{
    HWND handle = window.handle;
    HWND parent = window.parent;
    if (!(position.flags & SWP_NOMOVE)) {
        POINT origin{0, 0};
        ClientToScreen(handle, &origin);
        if (parent)
            ScreenToClient(parent, &origin);
        SendMessageA(handle, WM_MOVE, 0, pointParam(origin));
    }
    RECT client;
    if (!(position.flags & SWP_NOSIZE) && GetClientRect(handle, &client))
        SendMessageA(handle, WM_SIZE, IsIconic(handle) ? SIZE_MINIMIZED : SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

} // namespace

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = findWindow(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSCOMMAND:
        return systemCommand(handle, wParam);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(handle, &paint))
            EndPaint(handle, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return 1;
    case WM_SETTEXT:
        if (window->windowClass->wide)
            SetWindowTextW(handle, reinterpret_cast<LPCWSTR>(lParam));
        else
            SetWindowTextA(handle, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copyTextOut(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->windowClass->wide ? window->text.size() : narrow(window->text).size());
    case WM_SETICON:
        return setIcon(*window, wParam, lParam);
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window->bigIcon : window->smallIcon);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(window->windowClass->icon);
    case WM_KEYDOWN:
        if (wParam == VK_F1)
            SendMessageA(handle, WM_HELP, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        systemKey(handle, wParam, lParam);
        return 0;
    case WM_CANCELMODE:
        // The mouse held by the window, or by a window in it, is let go: a press, a drag or a
        // scroll arrow held there ends as if the mouse had let go elsewhere.
        releaseCaptureIn(handle);
        return 0;
    case WM_ACTIVATE:
        // A window made active, and not minimized, takes the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(handle);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        placementChanged(*window, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_HELP:
    case WM_MOUSEWHEEL:
        // Help and the wheel go up to the first window that answers them.
        if (window->parent)
            return SendMessageA(window->parent, message, wParam, lParam);
        return 0;
    case WM_NCHITTEST:
        return hitTest(handle, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_SYSTIMER:
        trackScrollBar(handle, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}
