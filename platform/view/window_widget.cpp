#include "platform/view/window_widget.h"

#include "platform/view/images.h"
#include "platform/view/virtual_keys.h"
#include "platform/view/window_geometry.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QWindowStateChangeEvent>

namespace view {

namespace {

// The window manager is asked for the caption buttons the style has and no others: the close box
// with the system menu, the minimize and maximize boxes only with their styles.
Qt::WindowFlags flagsFor(DWORD style)
{
    if ((style & WS_CAPTION) != WS_CAPTION)
        return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (!(style & WS_THICKFRAME))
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
    syncFlags(style);
    // Qt leaves a window alone when it is given the size, title and font it has.
    QRect client = clientInWindow(window_);
    if (requestedFlags_.testFlag(Qt::MSWindowsFixedSizeDialogHint))
        setFixedSize(client.size());
    else
        resize(client.size());
    setWindowTitle(windowText(window_));
    setFont(dialogFont(window_));
    syncIcon();
    syncControls();
    syncPlacement(style);
    update();
}

void WindowWidget::syncPlacement(DWORD style)
{
    QPoint place = placeInParent(window_).topLeft();
    if (place != modelPlace_) {
        move(place);
        modelPlace_ = place;
    }
    bool visible = style & WS_VISIBLE;
    bool minimized = style & WS_MINIMIZE;
    if (!visible) {
        if (isVisible())
            hide();
    } else if (!isVisible() || minimized != modelMinimized_) {
        if (minimized)
            showMinimized();
        else
            showNormal();
    }
    modelMinimized_ = minimized;
}

void WindowWidget::placedOnScreen()
{
    modelPlace_ = placeInParent(window_).topLeft();
    modelMinimized_ = styleOf(window_) & WS_MINIMIZE;
}

void WindowWidget::syncFlags(DWORD style)
{
    Qt::WindowFlags flags = flagsFor(style);
    if (flags == requestedFlags_ && windowFlags() == reportedFlags_)
        return;
    // New flags re-create the native window, hidden: done only when they really change.
    setWindowFlags(flags);
    requestedFlags_ = flags;
    reportedFlags_ = windowFlags();
}

void WindowWidget::syncIcon()
{
    auto icon = reinterpret_cast<HICON>(SendMessageA(window_, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(SendMessageA(window_, WM_GETICON, ICON_BIG, 0));
    if (icon == shownIcon_)
        return;
    shownIcon_ = icon;
    QImage image = icon ? iconImage(icon) : QImage();
    setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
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

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    std::optional<winsys::KeyStroke> key = keyStroke(*event);
    if (!key) {
        event->ignore();
        return;
    }
    // The Ctrl that comes with AltGr is the keyboard's own, and reports nothing.
    if (isAltGr(*event))
        winsys::postKeyPress(window_, altGrControl, u"");
    winsys::postKeyPress(window_, *key, typedText(*event), modifiersDown(event->modifiers()));
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event)
{
    // The screen asks the X server to repeat a held key by presses alone; where a server repeats
    // it as a release and a press, Qt says so, the key is still down and only the press is
    // passed on, as a repeat.
    std::optional<winsys::KeyStroke> key = keyStroke(*event);
    if (!key || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    winsys::postKeyRelease(window_, *key, modifiersDown(event->modifiers()));
    if (isAltGr(*event))
        winsys::postKeyRelease(window_, altGrControl);
}

void WindowWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The screen moved the window (the window manager, for the user or another program): its
    // frame's top-left corner is the window's place in the model.
    if (event->spontaneous())
        winsys::postWindowMoved(window_, {pos().x(), pos().y()});
}

void WindowWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && event->spontaneous()) {
        bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
        if (isMinimized() != wasMinimized)
            winsys::postWindowMinimized(window_, isMinimized());
        return;
    }
    if (event->type() != QEvent::ActivationChange)
        return;
    // The window system activates and deactivates its window in order with the input, with the
    // keys down on the keyboard as the window became active.
    if (isActiveWindow()) {
        WORD how = QGuiApplication::mouseButtons() != Qt::NoButton ? WA_CLICKACTIVE : WA_ACTIVE;
        winsys::postWindowActivated(window_, how, keysDownOnKeyboard());
        return;
    }
    // Another of the window system's windows made active deactivates this one as it is activated.
    QWidget* now = QApplication::activeWindow();
    if (!dynamic_cast<WindowWidget*>(now))
        winsys::postWindowDeactivated(window_, now != nullptr);
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // The window system decides: the close box is a system command to the window.
    event->ignore();
    winsys::MessageSourceScope input(winsys::MessageSource::Input);
    PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool WindowWidget::focusNextPrevChild(bool)
{
    // Tab belongs to the dialog manager, not to Qt's focus chain.
    return false;
}

} // namespace view
