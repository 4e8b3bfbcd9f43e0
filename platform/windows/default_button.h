#pragma once

// A dialog's default push button: the one that Enter presses and that is drawn as the default
// (BS_DEFPUSHBUTTON). It follows the focus: a push button that has the focus is the default
// while it has it; with the focus on any other control of the dialog, the dialog's own default
// (DM_GETDEFID) is.

#include "platform/windows/user_types.h"

namespace winsys {

// The push button of the dialog that has the focus, or null.
HWND focusedPushButton(HWND dialog);

// The id of the dialog's own default button as the dialog answers DM_GETDEFID, or 0.
WORD dialogDefaultId(HWND dialog);

// Gives BS_DEFPUSHBUTTON to the button that is the default now, and BS_PUSHBUTTON to any other
// push button of the dialog that had it.
void showDefaultButton(HWND dialog);

// Called once a window has got the focus: when it is a control of a dialog, and still has the
// focus, the dialog's default button follows it. A focus that goes nowhere, or to a window that
// is no dialog's control, changes no button.
void defaultButtonFollowsFocus(HWND window);

} // namespace winsys
