#pragma once

// Painting of the parts of controls that the model lays out itself: list lines, scroll bars
// and the focus rectangle. Everything painted is read from the model.

#include "platform/windows/user_types.h"

#include <QPainter>
#include <QWidget>

namespace view {

// The dotted rectangle that shows which control has the keyboard focus.
void drawFocusRect(QPainter& painter, const QWidget& widget, const QRect& rect);

// The visible lines of a list box in its client area: the selection highlighted, the caret
// line framed while the list has the focus.
void paintListLines(QPainter& painter, const QWidget& widget, HWND list, const QRect& client);

// The vertical scroll bar of a window, where the model puts it: arrows, track and thumb, the
// part held by the mouse pressed, all greyed while the bar is disabled.
void paintVerticalScrollBar(QPainter& painter, const QWidget& widget, HWND window);

} // namespace view
