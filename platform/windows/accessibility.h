#pragma once

// What an assistive client (a screen reader) hears of the windows and what it can do with them.
// The window system tells a listener, installed beside the display, of the changes Windows'
// controls report to such clients as they happen; the client's actions are queued as the
// player's input is and carried out when the program takes them off the queue.

#include "platform/windows/user_types.h"

namespace winsys {

enum class AccessibleChange {
    // The window got the keyboard focus, or lost it to no window of the program.
    Focus,
    // Its text, which names it, was set.
    Name,
    // A state that shows changed: a button's check, its pushed state, which push button is the
    // default, whether the window is enabled.
    Checked,
    Pressed,
    DefaultButton,
    Enabled,
    // A list's selected line changed.
    Selection,
};

class AccessibilityListener {
public:
    virtual ~AccessibilityListener() = default;
    virtual void accessibleChange(HWND window, AccessibleChange change) = 0;
};

// The listener in use, or null. The caller keeps it alive while installed.
void setAccessibilityListener(AccessibilityListener* listener);

// Tells the listener, if any, what changed in a window that still exists.
void notifyAccessibility(HWND window, AccessibleChange change);

// An assistive client clicks a button (BM_CLICK): a push button is pressed, a check box turns over,
// and the parent hears BN_CLICKED. A button disabled by then does nothing.
BOOL postAccessibleClick(HWND button);
// An assistive client chooses a line of a list box: selected as a click on it selects it, the
// parent hearing LBN_SELCHANGE when the selection changed. A list disabled by then does nothing.
BOOL postAccessibleLineChoice(HWND list, int line);

} // namespace winsys
