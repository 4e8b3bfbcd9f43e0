#include "platform/view/window_widget.h"

#include "platform/view/images.h"
#include "platform/view/virtual_keys.h"
#include "platform/view/window_geometry.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace view {

namespace {

Qt::WindowFlags flagsFor(DWORD style)
{
    if ((style & WS_CAPTION) != WS_CAPTION)
        return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (style & WS_THICKFRAME)
        flags |= Qt::WindowMinMaxButtonsHint;
    else
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

} // namespace

WindowWidget::WindowWidget(HWND window) : window_(window)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
    sync();
}

ControlWidget* WindowWidget::controlWidget(HWND control) const
{
    auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : found->second;
}

void WindowWidget::sync()
{
    DWORD style = styleOf(window_);
    Qt::WindowFlags flags = flagsFor(style);
    if (windowFlags() != flags)
        setWindowFlags(flags);
    QRect place = placeInParent(window_);
    QRect client = clientInWindow(window_);
    move(place.topLeft());
    if (flags.testFlag(Qt::MSWindowsFixedSizeDialogHint))
        setFixedSize(client.size());
    else
        resize(client.size());
    setWindowTitle(windowText(window_));
    setFont(dialogFont(window_));
    auto icon = reinterpret_cast<HICON>(SendMessageA(window_, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(SendMessageA(window_, WM_GETICON, ICON_BIG, 0));
    QImage image = icon ? iconImage(icon) : QImage();
    if (!image.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(image)));
    syncControls();
    bool visible = style & WS_VISIBLE;
    if (visible && (style & WS_MINIMIZE))
        showMinimized();
    else
        setVisible(visible);
    update();
}

// Widgets for the controls that exist, none for those that are gone; the first control is on
// top, as in the window system.
void WindowWidget::syncControls()
{
    for (auto it = controls_.begin(); it != controls_.end();) {
        if (IsWindow(it->first)) {
            ++it;
            continue;
        }
        delete it->second;
        it = controls_.erase(it);
    }
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ControlWidget*& widget = controls_[child];
        if (!widget)
            widget = new ControlWidget(child, this);
        else
            widget->sync();
        widget->lower();
    }
}

HWND WindowWidget::keyTarget() const
{
    HWND focus = GetFocus();
    return focus && (focus == window_ || winsys::isDescendant(window_, focus)) ? focus : window_;
}

void WindowWidget::postKey(UINT message, QKeyEvent* event)
{
    WPARAM key = virtualKey(event->key());
    if (!key) {
        event->ignore();
        return;
    }
    PostMessageA(keyTarget(), message, key, 0);
}

void WindowWidget::postCharacters(QKeyEvent* event)
{
    for (QChar typed : event->text())
        if (typed.isPrint())
            PostMessageA(keyTarget(), WM_CHAR, typed.unicode(), 0);
}

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    postKey(WM_KEYDOWN, event);
    postCharacters(event);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event)
{
    postKey(WM_KEYUP, event);
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // The window system decides: the close box is a system command to the window.
    event->ignore();
    PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool WindowWidget::focusNextPrevChild(bool)
{
    // Tab belongs to the dialog manager, not to Qt's focus chain.
    return false;
}

} // namespace view
