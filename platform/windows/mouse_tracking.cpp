// Where the pointer is, and the window that asked to hear when it leaves.

#include "platform/windows/mouse_tracking.h"

#include "platform/win32/last_error.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/points.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <utility>

namespace winsys {

namespace {

constexpr DWORD errorInvalidWindowHandle = 1400;

struct Pointer {
    // The window whose client area the pointer is over, as the display last reported it, or null.
    HWND over = nullptr;
    // The window that asked to hear when the pointer leaves it: null, or the one it is over.
    HWND tracked = nullptr;
};

Pointer& pointer()
{
    static Pointer instance;
    return instance;
}

bool overClientArea(HWND window, POINT onScreen)
{
    RECT client;
    return GetClientRect(window, &client) && ScreenToClient(window, &onScreen) && PtInRect(&client, onScreen);
}

// The tracked window hears that the pointer has left it, and its request is done.
void tellTrackedWindowIfLeft()
{
    Pointer& state = pointer();
    if (!state.tracked || state.tracked == state.over)
        return;
    HWND left = std::exchange(state.tracked, nullptr);
    if (IsWindow(left))
        PostMessageA(left, WM_MOUSELEAVE, 0, 0);
}

} // namespace

void pointerAt(HWND window, POINT onScreen)
{
    pointer().over = overClientArea(window, onScreen) ? window : nullptr;
    tellTrackedWindowIfLeft();
}

void pointerLeft(HWND window)
{
    Pointer& state = pointer();
    if (state.over == window || isDescendant(window, state.over))
        state.over = nullptr;
    tellTrackedWindowIfLeft();
}

void resetMouseTracking()
{
    pointer() = Pointer();
}

} // namespace winsys

using namespace winsys;

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    constexpr DWORD known = TME_LEAVE | TME_CANCEL;
    if (!request || request->cbSize != sizeof *request || !(request->dwFlags & TME_LEAVE) ||
        (request->dwFlags & ~known)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND window = request->hwndTrack;
    if (!IsWindow(window)) {
        SetLastError(errorInvalidWindowHandle);
        return FALSE;
    }
    Pointer& state = pointer();
    if (request->dwFlags & TME_CANCEL) {
        if (state.tracked == window)
            state.tracked = nullptr;
        return TRUE;
    }
    if (state.over == window)
        state.tracked = window;
    else
        PostMessageA(window, WM_MOUSELEAVE, 0, 0);
    return TRUE;
}
