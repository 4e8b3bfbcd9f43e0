#include "platform/view/control_widget.h"

#include "platform/view/control_painting.h"
#include "platform/view/images.h"
#include "platform/view/virtual_keys.h"
#include "platform/view/window_geometry.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include <optional>

namespace view {

namespace {

bool isGroupBox(HWND control)
{
    return className(control) == "BUTTON" && (styleOf(control) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Group boxes and statics let clicks through to what lies under them, as on Windows.
bool transparentForMouse(HWND control)
{
    return isGroupBox(control) || (className(control) == "STATIC" && !(styleOf(control) & SS_NOTIFY));
}

std::optional<winsys::MouseButton> mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return winsys::MouseButton::Left;
    case Qt::RightButton:
        return winsys::MouseButton::Right;
    case Qt::MiddleButton:
        return winsys::MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// The buttons held once the event has happened, and the modifiers the keyboard reported with it.
winsys::MouseKeys mouseKeys(const QSinglePointEvent& event)
{
    Qt::MouseButtons buttons = event.buttons();
    WPARAM held = (buttons.testFlag(Qt::LeftButton) ? MK_LBUTTON : 0) |
                  (buttons.testFlag(Qt::RightButton) ? MK_RBUTTON : 0) |
                  (buttons.testFlag(Qt::MiddleButton) ? MK_MBUTTON : 0);
    return {held, modifiersDown(event.modifiers())};
}

// A hot button's face or check box's box, as Windows' themes draw it: framed in the highlight
// colour and lit with a light tint of it, through which the text and the check still show.
void tintHot(QPainter& painter, const QPalette& palette, const QRect& face)
{
    QColor highlight = palette.color(QPalette::Highlight);
    QColor tint = highlight;
    tint.setAlpha(48);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(highlight);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(face).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.restore();
}

} // namespace

ControlWidget::ControlWidget(HWND control, QWidget* parent) : QWidget(parent), control_(control)
{
    setFocusPolicy(Qt::NoFocus);
    // Every move of the pointer, not only drags: buttons show themselves hot under it.
    setMouseTracking(true);
    setAttribute(Qt::WA_TransparentForMouseEvents, transparentForMouse(control));
    sync();
}

void ControlWidget::sync()
{
    setGeometry(placeInParent(control_));
    setFont(dialogFont(control_));
    setVisible(styleOf(control_) & WS_VISIBLE);
    update();
}

POINT ControlWidget::onScreen(QPointF inWidget) const
{
    QPoint point = windowPointOnScreen(control_, inWidget.toPoint());
    return {point.x(), point.y()};
}

// The window system decides where the mouse goes: to the window that has captured it, else to
// the control, unless that is disabled.
void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    if (std::optional<winsys::MouseButton> button = mouseButton(event->button()))
        winsys::postMousePress(control_, false, onScreen(event->position()), *button, mouseKeys(*event));
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (std::optional<winsys::MouseButton> button = mouseButton(event->button()))
        winsys::postMousePress(control_, true, onScreen(event->position()), *button, mouseKeys(*event));
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (std::optional<winsys::MouseButton> button = mouseButton(event->button()))
        winsys::postMouseRelease(control_, onScreen(event->position()), *button, mouseKeys(*event));
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    // With mouse tracking on, Qt reports every move over the widget; while a button is held it
    // reports the moves, and the release, to the control the press was on, wherever the pointer
    // goes.
    winsys::postMouseMove(control_, onScreen(event->position()), mouseKeys(*event));
}

void ControlWidget::wheelEvent(QWheelEvent* event)
{
    auto turn = static_cast<short>(event->angleDelta().y());
    winsys::postMouseWheel(control_, onScreen(event->position()), turn, mouseKeys(*event));
}

void ControlWidget::leaveEvent(QEvent*)
{
    winsys::postMouseLeave(control_);
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect client = clientInWindow(control_);
    if (styleOf(control_) & WS_BORDER) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    std::string kind = className(control_);
    if (kind == "BUTTON")
        paintButton(painter);
    else if (kind == "LISTBOX")
        paintListLines(painter, *this, control_, client);
    else if (kind == "STATIC")
        paintStatic(painter, client);
    if (styleOf(control_) & WS_VSCROLL)
        paintVerticalScrollBar(painter, *this, control_);
}

void ControlWidget::paintButton(QPainter& painter)
{
    DWORD buttonKind = styleOf(control_) & BS_TYPEMASK;
    QString text = windowText(control_);
    if (buttonKind == BS_GROUPBOX) {
        int middle = fontMetrics().height() / 2;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, middle, -1, -1));
        if (!text.isEmpty()) {
            QRect label(8, 0, fontMetrics().horizontalAdvance(text) + 4, fontMetrics().height());
            painter.fillRect(label, palette().color(QPalette::Window));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(label, Qt::AlignCenter, text);
        }
        return;
    }
    LRESULT state = SendMessageA(control_, BM_GETSTATE, 0, 0);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text;
    option.state = QStyle::State_Enabled;
    if (!IsWindowEnabled(control_))
        option.state = QStyle::State_None;
    if (state & BST_FOCUS)
        option.state |= QStyle::State_HasFocus;
    if (state & BST_HOT)
        option.state |= QStyle::State_MouseOver;
    bool checkBox = buttonKind == BS_CHECKBOX || buttonKind == BS_AUTOCHECKBOX;
    if (checkBox) {
        option.state |= (state & BST_CHECKED) ? QStyle::State_On : QStyle::State_Off;
        if (state & BST_PUSHED)
            option.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
    } else {
        option.state |= (state & BST_PUSHED) ? QStyle::State_Sunken : QStyle::State_Raised;
        if (buttonKind == BS_DEFPUSHBUTTON)
            option.features |= QStyleOptionButton::DefaultButton;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    }
    // The style draws a control under the pointer slightly lighter, or as any other.
    if (state & BST_HOT) {
        QRect face = checkBox ? style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this) : rect();
        tintHot(painter, palette(), face);
    }
    // The focus shows as a dotted frame round a check box's text and inside a push button,
    // whatever the style draws for it.
    if (state & BST_FOCUS) {
        auto element = checkBox ? QStyle::SE_CheckBoxFocusRect : QStyle::SE_PushButtonFocusRect;
        drawFocusRect(painter, *this, style()->subElementRect(element, &option, this));
    }
}

void ControlWidget::paintStatic(QPainter& painter, const QRect& client)
{
    if ((styleOf(control_) & SS_TYPEMASK) == SS_BITMAP) {
        auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(control_, STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (bitmap != cachedBitmap_) {
            cachedBitmap_ = bitmap;
            cachedImage_ = bitmap ? bitmapImage(bitmap) : QImage();
        }
        painter.drawImage(client.topLeft(), cachedImage_);
        return;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(client, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, windowText(control_));
}

} // namespace view
