#pragma once

// A window's place, size and minimized state, changed the one way whoever changes them: the
// program (SetWindowPos, MoveWindow, ShowWindow) or the screen (the window manager moving,
// minimizing or restoring the display's window).

#include "platform/windows/user_types.h"

namespace winsys {

// Who changed a window's placement: the program, whose change the display is asked to show, or
// the screen, which shows it already.
enum class PlacedBy { Program, Screen };

// Gives the window the rectangle (in its parent's client coordinates, on the screen for a top-level
// window) and the minimized state, then tells the display (Geometry for the program's change,
// PlacedOnScreen for the screen's) and sends WM_WINDOWPOSCHANGED, whose default processing sends
// WM_MOVE and WM_SIZE for what changed. flags are SetWindowPos's; SWP_NOMOVE and SWP_NOSIZE are
// added for what did not change. Minimized, the active window passes the activation on; restored,
// a shown top-level window is activated. A change by the screen that changes nothing sends nothing.
void placeWindow(HWND window, const RECT& rect, bool minimized, UINT flags, PlacedBy by);

// The screen moved a top-level window's frame to the point given, or minimized or restored it.
void moveOnScreen(HWND window, POINT topLeft);
void minimizeOnScreen(HWND window, bool minimized);

} // namespace winsys
