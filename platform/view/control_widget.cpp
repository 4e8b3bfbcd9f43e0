#include "platform/view/control_widget.h"

#include "platform/view/images.h"
#include "platform/view/window_geometry.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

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

QString listLine(HWND list, LRESULT index)
{
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return QString::fromUtf16(text.data(), length);
}

} // namespace

ControlWidget::ControlWidget(HWND control, QWidget* parent) : QWidget(parent), control_(control)
{
    setFocusPolicy(Qt::NoFocus);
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

void ControlWidget::postMouse(UINT message, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !IsWindowEnabled(control_))
        return;
    QPoint point = event->position().toPoint() - clientInWindow(control_).topLeft();
    PostMessageA(control_, message, 0, MAKELPARAM(static_cast<WORD>(point.x()), static_cast<WORD>(point.y())));
}

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    postMouse(WM_LBUTTONDOWN, event);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    postMouse(WM_LBUTTONUP, event);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    postMouse(WM_LBUTTONDBLCLK, event);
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
        paintListBox(painter, client);
    else if (kind == "STATIC")
        paintStatic(painter, client);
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
    bool checkBox = buttonKind == BS_CHECKBOX || buttonKind == BS_AUTOCHECKBOX;
    if (checkBox) {
        option.state |= (state & BST_CHECKED) ? QStyle::State_On : QStyle::State_Off;
        style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
        return;
    }
    option.state |= (state & BST_PUSHED) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (buttonKind == BS_DEFPUSHBUTTON)
        option.features |= QStyleOptionButton::DefaultButton;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void ControlWidget::paintListBox(QPainter& painter, const QRect& client)
{
    painter.fillRect(client, palette().color(QPalette::Base));
    LRESULT count = SendMessageA(control_, LB_GETCOUNT, 0, 0);
    LRESULT selection = SendMessageA(control_, LB_GETCURSEL, 0, 0);
    LRESULT top = SendMessageA(control_, LB_GETTOPINDEX, 0, 0);
    auto height = static_cast<int>(SendMessageA(control_, LB_GETITEMHEIGHT, 0, 0));
    bool focused = GetFocus() == control_;
    painter.setClipRect(client);
    for (LRESULT index = top; index < count; ++index) {
        QRect row(client.left(), client.top() + static_cast<int>(index - top) * height, client.width(), height);
        if (row.top() > client.bottom())
            break;
        bool selected = index == selection;
        if (selected)
            painter.fillRect(row, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(row.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, listLine(control_, index));
        if (selected && focused) {
            painter.setPen(Qt::DotLine);
            painter.drawRect(row.adjusted(0, 0, -1, -1));
        }
    }
    if (styleOf(control_) & WS_VSCROLL) {
        QRect bar(client.right() + 1, client.top(), width() - client.right() - 2, client.height());
        painter.setClipping(false);
        painter.fillRect(bar, palette().color(QPalette::Button));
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
