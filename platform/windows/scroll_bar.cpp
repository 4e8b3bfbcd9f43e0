// Vertical scroll bars: their state, where their parts lie, and the mouse on them. The bar is
// a strip right of the client area: an arrow button at each end and between them the track,
// in which a thumb as long as the visible share of the range stands for the position. When
// the whole range fits in a page SetScrollInfo hides the bar or, with SIF_DISABLENOSCROLL,
// leaves it shown, disabled and without a thumb. The bar is shown while the window's style has
// WS_VSCROLL, so the client area, the hit test and painting follow it.

#include "platform/windows/scroll_bar.h"

#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/points.h"
#include "platform/windows/timers.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace winsys {

namespace {

constexpr int minimumThumb = 8;

// An arrow or the track held down scrolls again a quarter of a second after the press, then every
// 50 ms, on the window system's own timer (WM_SYSTIMER).
constexpr UINT firstRepeatDelay = 250;
constexpr UINT repeatInterval = 50;
constexpr UINT_PTR repeatTimerId = 0xFFFE;

// How far the pointer dragging the thumb reaches, in bar widths: well to either side of the bar,
// or a little beyond its ends. Out of reach the thumb goes back to where the drag began, and a
// drag let go there changes nothing; back in reach the thumb follows the pointer again.
constexpr LONG reachBeside = 8 * scrollBarWidth;
constexpr LONG reachBeyondEnds = 2 * scrollBarWidth;

// Where the parts of a bar lie: the bar on the screen, the rest in pixels from its top.
struct BarLayout {
    RECT bar{};
    int arrow = 0;
    // Equal when the bar has no thumb.
    int thumbTop = 0;
    int thumbBottom = 0;

    int height() const { return bar.bottom - bar.top; }
    int track() const { return height() - 2 * arrow; }
    bool hasThumb() const { return thumbBottom > thumbTop; }
    bool shown() const { return bar.right > bar.left; }
};

// The greatest position: the one that shows the last page.
int lastPosition(const ScrollBarState& state)
{
    return std::max(state.min, state.max - std::max(static_cast<int>(state.page) - 1, 0));
}

bool scrollable(const ScrollBarState& state)
{
    return lastPosition(state) > state.min;
}

BarLayout layoutOf(const Window& window)
{
    POINT origin{0, 0};
    ClientToScreen(window.handle, &origin);
    RECT client = clientRect(window);
    BarLayout layout;
    LONG left = origin.x + client.right;
    // A hidden bar takes no room: an empty strip at the client area's right edge.
    LONG width = (window.style & WS_VSCROLL) ? scrollBarWidth : 0;
    layout.bar = {left, origin.y, left + width, origin.y + client.bottom};
    if (!layout.shown())
        return layout;
    layout.arrow = std::min<int>(scrollBarWidth, layout.height() / 2);
    const ScrollBarState& state = window.verticalBar;
    if (!scrollable(state))
        return layout;
    const std::int64_t range = std::int64_t{state.max} - state.min + 1;
    int thumb = state.page ? static_cast<int>(layout.track() * std::int64_t{state.page} / range) : scrollBarWidth;
    thumb = std::max(thumb, minimumThumb);
    if (thumb >= layout.track())
        return layout;
    int position = state.held == ScrollBarPart::Thumb ? state.trackPos : state.pos;
    layout.thumbTop = layout.arrow + static_cast<int>(std::int64_t{layout.track() - thumb} * (position - state.min) /
                                                      (lastPosition(state) - state.min));
    layout.thumbBottom = layout.thumbTop + thumb;
    return layout;
}

// The part at a height from the bar's top; none on a disabled or hidden bar.
ScrollBarPart partAt(const BarLayout& layout, const ScrollBarState& state, int y)
{
    if (!layout.shown() || !scrollable(state) || y < 0 || y >= layout.height())
        return ScrollBarPart::None;
    if (y < layout.arrow)
        return ScrollBarPart::LineUp;
    if (y >= layout.height() - layout.arrow)
        return ScrollBarPart::LineDown;
    if (!layout.hasThumb())
        return ScrollBarPart::None;
    if (y < layout.thumbTop)
        return ScrollBarPart::PageUp;
    if (y >= layout.thumbBottom)
        return ScrollBarPart::PageDown;
    return ScrollBarPart::Thumb;
}

// The position a thumb whose top is at that height stands for, rounded to the nearest.
int positionForThumbAt(const BarLayout& layout, const ScrollBarState& state, int thumbTop)
{
    int travel = layout.track() - (layout.thumbBottom - layout.thumbTop);
    int offset = std::clamp(thumbTop - layout.arrow, 0, travel);
    std::int64_t span = lastPosition(state) - state.min;
    return state.min + static_cast<int>((offset * span + travel / 2) / travel);
}

bool inReach(const BarLayout& layout, POINT pointer)
{
    RECT reach{layout.bar.left - reachBeside, layout.bar.top - reachBeyondEnds, layout.bar.right + reachBeside,
               layout.bar.bottom + reachBeyondEnds};
    return PtInRect(&reach, pointer);
}

// The position the dragged thumb stands for: the one under the pointer in reach, the one the drag
// began at out of it; unchanged once the bar has no thumb left to drag.
int draggedPosition(HWND handle, const ScrollBarState& state)
{
    BarLayout layout = layoutOf(*findWindow(handle));
    if (!layout.hasThumb())
        return state.trackPos;
    if (!inReach(layout, state.pointer))
        return state.trackStart;
    return positionForThumbAt(layout, state, state.pointer.y - layout.bar.top - state.grabOffset);
}

WORD requestFor(ScrollBarPart part)
{
    switch (part) {
    case ScrollBarPart::LineUp:
        return SB_LINEUP;
    case ScrollBarPart::PageUp:
        return SB_PAGEUP;
    case ScrollBarPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_LINEDOWN;
    }
}

void sendScroll(HWND handle, WORD request, int position)
{
    SendMessageA(handle, WM_VSCROLL, MAKEWPARAM(request, static_cast<WORD>(position)), 0);
}

// The part of the bar under the pointer; none off the bar.
ScrollBarPart partUnderPointer(HWND handle, const ScrollBarState& state)
{
    BarLayout layout = layoutOf(*findWindow(handle));
    if (!PtInRect(&layout.bar, state.pointer))
        return ScrollBarPart::None;
    return partAt(layout, state, state.pointer.y - layout.bar.top);
}

void press(HWND handle, ScrollBarState& state, LPARAM screenPoint)
{
    BarLayout layout = layoutOf(*findWindow(handle));
    int y = pointOfParam(screenPoint).y - layout.bar.top;
    state.held = partAt(layout, state, y);
    if (state.held == ScrollBarPart::None)
        return;
    state.pointer = pointOfParam(screenPoint);
    SetCapture(handle);
    notifyDisplay(handle, WindowChange::State);
    if (state.held == ScrollBarPart::Thumb) {
        state.grabOffset = y - layout.thumbTop;
        state.trackPos = state.trackStart = state.pos;
        return;
    }
    sendScroll(handle, requestFor(state.held), 0);
    if (IsWindow(handle))
        setSystemTimer(handle, repeatTimerId, firstRepeatDelay);
}

// An arrow or the track held: it scrolls again while the pointer is on it; off it, it waits.
void repeat(HWND handle, ScrollBarState& state)
{
    ScrollBarPart held = state.held;
    if (held == ScrollBarPart::None || held == ScrollBarPart::Thumb) {
        killSystemTimer(handle, repeatTimerId);
        return;
    }
    setSystemTimer(handle, repeatTimerId, repeatInterval);
    if (partUnderPointer(handle, state) == held)
        sendScroll(handle, requestFor(held), 0);
}

void notePointer(HWND handle, ScrollBarState& state, LPARAM clientPoint)
{
    state.pointer = pointOfParam(clientPoint);
    ClientToScreen(handle, &state.pointer);
}

void drag(HWND handle, ScrollBarState& state, LPARAM clientPoint)
{
    if (state.held == ScrollBarPart::None)
        return;
    notePointer(handle, state, clientPoint);
    if (state.held != ScrollBarPart::Thumb)
        return;
    int position = draggedPosition(handle, state);
    if (position == state.trackPos)
        return;
    state.trackPos = position;
    notifyDisplay(handle, WindowChange::State);
    sendScroll(handle, SB_THUMBTRACK, position);
}

// Ends the hold: the repeat stops and the mouse is let go. Returns the part that was held.
ScrollBarPart letGo(HWND handle, ScrollBarState& state)
{
    ScrollBarPart released = std::exchange(state.held, ScrollBarPart::None);
    if (released == ScrollBarPart::None)
        return released;
    killSystemTimer(handle, repeatTimerId);
    if (GetCapture() == handle)
        ReleaseCapture();
    return released;
}

void release(HWND handle, ScrollBarState& state)
{
    ScrollBarPart released = letGo(handle, state);
    if (released == ScrollBarPart::None)
        return;
    int position = state.trackPos;
    notifyDisplay(handle, WindowChange::State);
    if (released == ScrollBarPart::Thumb)
        sendScroll(handle, SB_THUMBPOSITION, position);
    if (IsWindow(handle))
        sendScroll(handle, SB_ENDSCROLL, 0);
}

// The mouse let go: a dragged thumb settles where the pointer leaves it, then the hold ends.
void mouseUp(HWND handle, ScrollBarState& state, LPARAM clientPoint)
{
    if (state.held == ScrollBarPart::Thumb) {
        notePointer(handle, state, clientPoint);
        state.trackPos = draggedPosition(handle, state);
    }
    release(handle, state);
}

// Shows or hides the bar by setting or clearing WS_VSCROLL, as Windows does. A bar hidden while
// the mouse holds it lets go without a request: there is nothing left to scroll. The window hears
// of a client area that changed size by WM_SIZE, and only then: a window that sets its bar again
// on WM_SIZE, as the list box does, gives the same range and page, which leave the bar as it is,
// so no further WM_SIZE comes.
void showBar(Window& window, bool show)
{
    if (show == ((window.style & WS_VSCROLL) != 0))
        return;
    HWND handle = window.handle;
    RECT before = clientRect(window);
    window.style = show ? window.style | WS_VSCROLL : window.style & ~WS_VSCROLL;
    RECT after = clientRect(window);
    if (!show)
        letGo(handle, window.verticalBar);
    notifyDisplay(handle, WindowChange::Style);
    if (IsWindow(handle) && (after.right != before.right || after.bottom != before.bottom))
        SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(after.right), static_cast<WORD>(after.bottom)));
}

} // namespace

LRESULT hitTest(HWND handle, LPARAM screenPoint)
{
    Window* window = findWindow(handle);
    RECT outer;
    POINT point = pointOfParam(screenPoint);
    if (!window || !GetWindowRect(handle, &outer) || !PtInRect(&outer, point))
        return HTNOWHERE;
    RECT client = clientRect(*window);
    POINT inClient = point;
    ScreenToClient(handle, &inClient);
    if (PtInRect(&client, inClient))
        return HTCLIENT;
    RECT bar = layoutOf(*window).bar;
    if (PtInRect(&bar, point))
        return HTVSCROLL;
    return HTBORDER;
}

void trackScrollBar(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = findWindow(handle);
    if (!window)
        return;
    ScrollBarState& state = window->verticalBar;
    if (message == WM_NCLBUTTONDOWN && wParam == static_cast<WPARAM>(HTVSCROLL))
        press(handle, state, lParam);
    else if (message == WM_SYSTIMER && wParam == repeatTimerId)
        repeat(handle, state);
    else if (message == WM_MOUSEMOVE)
        drag(handle, state, lParam);
    else if (message == WM_LBUTTONUP)
        mouseUp(handle, state, lParam);
    else if (message == WM_CAPTURECHANGED)
        release(handle, state);
}

} // namespace winsys

using namespace winsys;

int SetScrollInfo(HWND handle, int bar, const SCROLLINFO* info, BOOL redraw)
{
    Window* window = findWindow(handle);
    if (!window || bar != SB_VERT || !info)
        return 0;
    ScrollBarState& state = window->verticalBar;
    state.set = true;
    if (info->fMask & SIF_RANGE) {
        state.min = info->nMin;
        state.max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        state.page = info->nPage;
    if (info->fMask & SIF_POS)
        state.pos = info->nPos;
    state.pos = std::clamp(state.pos, state.min, lastPosition(state));
    int position = state.pos;
    if (redraw)
        notifyDisplay(handle, WindowChange::State);
    // A new range or page decides whether the bar shows: while there is something to scroll, or,
    // with SIF_DISABLENOSCROLL, disabled when there is not.
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL))
        showBar(*window, scrollable(state) || (info->fMask & SIF_DISABLENOSCROLL));
    return position;
}

BOOL GetScrollInfo(HWND handle, int bar, SCROLLINFO* info)
{
    Window* window = findWindow(handle);
    if (!window || bar != SB_VERT || !info || !((window->style & WS_VSCROLL) || window->verticalBar.set))
        return FALSE;
    const ScrollBarState& state = window->verticalBar;
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.min;
        info->nMax = state.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state.page;
    if (info->fMask & SIF_POS)
        info->nPos = state.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state.held == ScrollBarPart::Thumb ? state.trackPos : state.pos;
    return TRUE;
}

BOOL GetScrollBarInfo(HWND handle, LONG object, SCROLLBARINFO* info)
{
    Window* window = findWindow(handle);
    if (!window || object != OBJID_VSCROLL || !info || info->cbSize != sizeof(SCROLLBARINFO))
        return FALSE;
    BarLayout layout = layoutOf(*window);
    info->rcScrollBar = layout.bar;
    info->dxyLineButton = layout.arrow;
    info->xyThumbTop = layout.thumbTop;
    info->xyThumbBottom = layout.thumbBottom;
    info->reserved = 0;
    std::fill(std::begin(info->rgstate), std::end(info->rgstate), 0);
    const ScrollBarState& state = window->verticalBar;
    if (!scrollable(state))
        info->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
    if (!layout.shown()) {
        // A hidden bar: no part of it is to be seen, and none is held.
        for (DWORD& part : info->rgstate)
            part |= STATE_SYSTEM_INVISIBLE;
        return TRUE;
    }
    if (!layout.hasThumb())
        info->rgstate[static_cast<int>(ScrollBarPart::Thumb)] = STATE_SYSTEM_INVISIBLE;
    if (state.held != ScrollBarPart::None)
        info->rgstate[static_cast<int>(state.held)] |= STATE_SYSTEM_PRESSED;
    return TRUE;
}
