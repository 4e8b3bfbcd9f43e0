#pragma once

// Where the dialog manager's keys move the focus among a dialog's controls.

#include "platform/windows/user_types.h"

namespace winsys {

// The control the direction keys give the focus to from a control of the dialog: the next (or,
// backwards, the previous) control of its group, wrapping at the group's ends, that is visible,
// enabled and takes the focus: labels, pictures and group boxes (DLGC_STATIC) are passed over.
// The control itself when no other does; null when it is no control of the dialog.
HWND nextGroupItemTakingFocus(HWND dialog, HWND control, bool backwards);

} // namespace winsys
