#pragma once

// Where the pointer is, as the display last reported it, and the windows that asked to hear when
// it leaves them (TrackMouseEvent).

#include "platform/windows/user_types.h"

// TrackMouseEvent
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// With TME_LEAVE, WM_MOUSELEAVE is posted to the window once the pointer is no longer over its
// client area (it moved over another window, or the display reported that it left), and the
// request is forgotten; when the pointer is not over the window as it asks, the message is posted
// at once. The pointer is over one window at a time, so one request at most is kept. TME_CANCEL
// with TME_LEAVE withdraws the window's request. Hovering and the non-client area are not
// tracked: other flags fail (ERROR_INVALID_PARAMETER).
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);

namespace winsys {

// The display reported the pointer at a point of the screen, over a window: over its client area
// when the point lies in it, else over no window the program can name. A window whose leave is
// tracked hears it once the pointer is no longer over it.
void pointerAt(HWND window, POINT onScreen);
// The display reported that the pointer left the window and the windows in it.
void pointerLeft(HWND window);

void resetMouseTracking();

} // namespace winsys
