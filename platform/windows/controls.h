#pragma once

// The built-in control classes and what the display reads of them.

#include "platform/windows/user_types.h"

#include <string>
#include <vector>

namespace winsys {

LRESULT buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with a notification code from a control to its parent.
void notifyParent(HWND control, WORD code);

} // namespace winsys
