#pragma once

// Which top-level window is active, and whether the program as a whole is, changed as Windows
// changes them, with its messages in its order. On activation: WM_ACTIVATEAPP(TRUE) to the
// program's top-level windows when the program was inactive, WM_NCACTIVATE(TRUE) and WM_ACTIVATE
// (WA_ACTIVE or WA_CLICKACTIVE, the minimized state in the high word, the window active before in
// lParam) to the window, whose default processing gives it the focus. On deactivation:
// WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE) to the window, WM_ACTIVATEAPP(FALSE) when no
// window of the program stays active, then the focus leaves it and the mouse it held is let go.

#include "platform/windows/user_types.h"

namespace winsys {

// Makes a top-level window the active one, the window active before losing the activation to it.
// A focus left outside the window once it is active goes.
void activateWindow(HWND window, WORD how);

// The active window, if any, loses the activation to a window the window system does not know:
// another program's or, with programStaysActive, one of the program's own (a message box on the
// screen). GetFocus is null until a window of the program is active again.
void deactivateWindow(bool programStaysActive);

// The window is being hidden. When it is the active one, the activation goes to its owner when that
// is shown and enabled, else the program loses it.
void passActivationOn(HWND window);

// The window is being destroyed: when it is the active one, no window is active from now on, and
// it hears nothing more of it.
void forgetActiveWindow(HWND window);

void resetActivation();

} // namespace winsys
