#pragma once

// What a screen reader is told of a window, read from the window system as Windows' standard
// controls answer for themselves: its role from its class and style, its name and shortcut from
// its text, its states from its style, the focus and the control's own state.

#include "platform/windows/user_types.h"

#include <QAccessible>
#include <QString>

namespace view {

// A top-level dialog (the dialog class, or DS_MODALFRAME) is a dialog, another top-level window a
// window; a push button, a check box of any kind, a radio button, a group box a grouping; a static
// text a label, a static picture a graphic; a list box a list; any other window a client area.
QAccessible::Role accessibleRole(HWND window);

// The window's text as it shows, without the mnemonic's '&'. A list box, which shows no text of its
// own, is named by its label, the static text just before it as the dialog reads: just left of it
// on its row or, with nothing there, just above it; another control in between leaves it unnamed.
QString accessibleName(HWND window);

// The mnemonic the window's own text marks, as Alt and the character ("Alt+V"), or nothing.
QString accessibleShortcut(HWND window);

// Focusable for a tab stop that is shown and available; focused while it has the window system's
// focus; active for the active top-level window; unavailable while it or a window it is in is
// disabled; invisible while it or a window it is in is hidden. A button's checked (checkable for
// check boxes and radio buttons), pressed and default states.
QAccessible::State accessibleState(HWND window);

// The number of a list box's lines, and the line that has the focus within the list: its caret
// line, or -1 when it has no lines.
int lineCount(HWND list);
int caretLine(HWND list);
// A line is selectable and focusable while the list is shown and available; selected; focused as
// the caret line of a list that has the focus; offscreen while scrolled out of the list's client
// area; unavailable and invisible as the list is.
QAccessible::State lineState(HWND list, int line);

} // namespace view
