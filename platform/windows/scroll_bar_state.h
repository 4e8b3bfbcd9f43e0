#pragma once

// What the window system keeps of a window's vertical scroll bar, and the default processing
// that turns the mouse on the bar into WM_VSCROLL requests. The bar is shown while the window's
// style has WS_VSCROLL; SetScrollInfo sets and clears that style as the range asks.

#include "platform/windows/user_types.h"

namespace winsys {

// The parts of a scroll bar, in the order of SCROLLBARINFO::rgstate after the bar itself.
enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    // SetScrollInfo has given the bar its values: they are kept, and answered, while it is hidden.
    bool set = false;
    // Where the thumb is while the mouse drags it, and where it was when the drag began.
    int trackPos = 0;
    int trackStart = 0;
    // The part the mouse holds down; for the thumb, how far below its top it was taken.
    ScrollBarPart held = ScrollBarPart::None;
    int grabOffset = 0;
    // Where the pointer is on the screen while the mouse holds a part.
    POINT pointer{};
};

// WM_NCHITTEST of the default processing: HTCLIENT, HTVSCROLL, HTBORDER or HTNOWHERE for a
// point on the screen.
LRESULT hitTest(HWND window, LPARAM screenPoint);

// The default processing of the mouse on a scroll bar: WM_NCLBUTTONDOWN on HTVSCROLL takes the
// part under the mouse and captures the mouse; an arrow or the track scrolls at once and again at
// the repeat pace while the pointer stays on that part (WM_SYSTIMER); WM_MOUSEMOVE drags a taken
// thumb; WM_LBUTTONUP, or the capture lost, lets go.
void trackScrollBar(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace winsys
