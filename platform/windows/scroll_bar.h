#pragma once

// The vertical scroll bar of a window: its range, page and position, the requests it sends as
// WM_VSCROLL, and where its parts lie for a display to paint them. It is shown while the window's
// style has WS_VSCROLL.

#include "platform/windows/user_types.h"

inline constexpr int SB_VERT = 1;

// WM_VSCROLL requests, in the low word of wParam (the position of the two thumb requests in
// the high word).
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

inline constexpr LONG OBJID_VSCROLL = static_cast<LONG>(0xFFFFFFFB);

// SCROLLBARINFO::rgstate: the bar, the upper arrow, the track above the thumb, the thumb, the
// track below it, the lower arrow.
inline constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;
inline constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;
inline constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;

struct SCROLLBARINFO {
    DWORD cbSize;
    // In screen coordinates.
    RECT rcScrollBar;
    // The height of each arrow button.
    int dxyLineButton;
    // The thumb's top and bottom, from the bar's top; both 0 when the bar has no thumb.
    int xyThumbTop;
    int xyThumbBottom;
    int reserved;
    DWORD rgstate[6];
};

// Returns the position the bar then has. A call that gives the range or the page, or has
// SIF_DISABLENOSCROLL, shows or hides the bar: hidden when the range fits in a page, unless
// SIF_DISABLENOSCROLL leaves it shown and disabled. The window's client area changes with it, and
// the window gets WM_SIZE.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// Answers for a bar that is shown or that SetScrollInfo has set, hidden since or not.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
// Answers for any window. A hidden bar is an empty strip at the client area's right edge, without
// arrows or thumb, every entry of rgstate STATE_SYSTEM_INVISIBLE.
BOOL GetScrollBarInfo(HWND window, LONG object, SCROLLBARINFO* info);
