#pragma once

// Where the window system puts a window, in the terms the widgets need.

#include "platform/windows/user_types.h"

#include <QFont>
#include <QRect>
#include <QString>

namespace view {

// The window's rectangle relative to its parent's client area (the screen for a top-level).
QRect placeInParent(HWND window);
// The client area inside the window's own rectangle.
QRect clientInWindow(HWND window);
// A rectangle on the screen, in the window's own coordinates.
QRect screenRectInWindow(HWND window, const RECT& onScreen);
// A point of the window's own coordinates, on the screen.
QPoint windowPointOnScreen(HWND window, QPoint inWindow);
QString windowText(HWND window);
// A list box's line, and where it lies in the list's own coordinates as the list is scrolled now
// (outside the client area when scrolled out of it).
QString listLine(HWND list, int line);
QRect listLineInWindow(HWND list, int line);
std::string className(HWND window);
DWORD styleOf(HWND window);
// The font of the dialog the window belongs to, at its pixel height.
QFont dialogFont(HWND window);

} // namespace view
