/*
 * Paints from state that is asked of the window anew at each call, so nothing here can go stale.
 * List lines are drawn from the top index downwards until one falls below the client area. The
 * scroll bar's parts are placed by the measures that GetScrollBarInfo returns, moved from the
 * screen to the window's coordinates. Arrows and thumb share one button face, and the caret line
 * uses the same focus rectangle as other callers.
 */
#include "platform/view/control_painting.h"

#include "platform/view/window_geometry.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"

#include <QStyleOption>

namespace view {

namespace {

// A raised button face, sunk while pressed.
void paintButtonFace(QPainter& painter, const QWidget& widget, const QRect& rect, bool pressed)
{
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.rect = rect;
    // This replaces the state set by initFrom, so the widget's own hover, focus or disabled state
    // does not reach the face.
    option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    widget.style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, &widget);
}

void paintArrow(QPainter& painter, const QWidget& widget, const QRect& button, bool up, bool enabled, bool pressed)
{
    paintButtonFace(painter, widget, button, pressed);
    QStyleOption option;
    option.initFrom(&widget);
    // The arrow keeps 4 pixels clear on each side: a button of 17 by 17 leaves it 9 by 9.
    option.rect = button.adjusted(4, 4, -4, -4);
    option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    widget.style()->drawPrimitive(up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option,
                                  &painter, &widget);
}

} // namespace

void drawFocusRect(QPainter& painter, const QWidget& widget, const QRect& rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(widget.palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel outline reaches one pixel beyond its rectangle's size, so a 20 by 10 area is
    // drawn as 19 by 9 to stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void paintListLines(QPainter& painter, const QWidget& widget, HWND list, const QRect& client)
{
    const QPalette& palette = widget.palette();
    painter.fillRect(client, palette.color(QPalette::Base));
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    LRESULT selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
    LRESULT caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
    LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    bool focused = GetFocus() == list;
    painter.save();
    // The last line may be only partly in view; the clip keeps it off the border.
    painter.setClipRect(client);
    // An empty list, or a count of LB_ERR (-1), ends the loop at once. A selection of LB_ERR
    // matches no index, so no line is highlighted.
    for (auto index = static_cast<int>(top); index < count; ++index) {
        QRect row = listLineInWindow(list, index);
        // bottom() is the last pixel row inside: with a client of rows 0 to 99, a line starting at
        // 99 is still drawn and one at 100 ends the loop.
        if (row.top() > client.bottom())
            break;
        bool selected = index == selection;
        if (selected)
            painter.fillRect(row, palette.color(QPalette::Highlight));
        painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(row.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, listLine(list, index));
        if (focused && index == caret)
            drawFocusRect(painter, widget, row);
    }
    painter.restore();
}

void paintVerticalScrollBar(QPainter& painter, const QWidget& widget, HWND window)
{
    SCROLLBARINFO info{};
    // GetScrollBarInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(window, OBJID_VSCROLL, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE))
        return;
    QRect bar = screenRectInWindow(window, info.rcScrollBar);
    painter.fillRect(bar, widget.palette().color(QPalette::Midlight));
    bool enabled = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    // Entry 0 of rgstate is the bar as a whole, 1 the top arrow, 3 the thumb and 5 the bottom
    // arrow.
    auto pressed = [&](int part) { return (info.rgstate[part] & STATE_SYSTEM_PRESSED) != 0; };
    int arrow = info.dxyLineButton;
    paintArrow(painter, widget, QRect(bar.left(), bar.top(), bar.width(), arrow), true, enabled, pressed(1));
    // Top plus height, not bottom(), which is one less: a bar at 10 of height 100 with arrows of
    // 17 puts this one at 93, covering 93 to 109.
    paintArrow(painter, widget, QRect(bar.left(), bar.top() + bar.height() - arrow, bar.width(), arrow), false,
               enabled, pressed(5));
    // Thumb positions count from the bar's top; equal ones mean there is no thumb to draw.
    if (info.xyThumbBottom > info.xyThumbTop) {
        QRect thumb(bar.left(), bar.top() + info.xyThumbTop, bar.width(), info.xyThumbBottom - info.xyThumbTop);
        paintButtonFace(painter, widget, thumb, pressed(3));
    }
}

} // namespace view
