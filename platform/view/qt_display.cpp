/*
 * Keeps one widget for each top-level window that has been shown and brings it up to date when the
 * window system reports changes. Changes to a window or its controls only mark the top-level
 * window as pending; syncAll then handles the whole batch, from a queued call, before waiting for
 * input or before a message box opens.
 */
#include "platform/view/qt_display.h"

#include "platform/view/message_box_on_screen.h"
#include "platform/view/window_geometry.h"
#include "platform/windows/window.h"

#include <QApplication>
#include <QTimer>

#include <chrono>

namespace view {

namespace {

QtDisplay* current = nullptr;

} // namespace

QtDisplay::QtDisplay()
{
    current = this;
}

QtDisplay::~QtDisplay()
{
    // A display created later may have taken the place, and must keep it.
    if (current == this)
        current = nullptr;
}

QtDisplay* openDisplay()
{
    return current;
}

WindowWidget* QtDisplay::windowWidget(HWND window) const
{
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.get();
}

void QtDisplay::windowChanged(HWND window, winsys::WindowChange change)
{
    HWND top = GetAncestor(window, GA_ROOT);
    if (window == top && change == winsys::WindowChange::Destroyed) {
        windows_.erase(window);
        pending_.erase(window);
        return;
    }
    bool appears = change == winsys::WindowChange::Shown || change == winsys::WindowChange::Created;
    // A window created hidden gets no widget until it is reported as shown.
    if (window == top && appears && !windows_.count(window) && (styleOf(window) & WS_VISIBLE)) {
        windows_[window] = std::make_unique<WindowWidget>(window);
        return;
    }
    WindowWidget* widget = windowWidget(top);
    if (!widget)
        return;
    if (change == winsys::WindowChange::PlacedOnScreen)
        widget->placedOnScreen();
    scheduleSync(top);
}

void QtDisplay::scheduleSync(HWND topLevel)
{
    // Only the first entry into an empty set queues a call: changes to A, B and A again give one
    // call that syncs two windows. If the set was emptied meanwhile, the call finds nothing to do.
    if (pending_.insert(topLevel).second && pending_.size() == 1)
        QMetaObject::invokeMethod(&context_, [this] { syncAll(); }, Qt::QueuedConnection);
}

void QtDisplay::syncAll()
{
    // The set is taken out first, so a change reported during a sync enters an empty set and
    // queues a new call.
    std::set<HWND> windows = std::move(pending_);
    pending_.clear();
    for (HWND window : windows)
        if (WindowWidget* widget = windowWidget(window))
            widget->sync();
}

bool QtDisplay::waitForInput(std::optional<winsys::Milliseconds> timeout)
{
    syncAll();
    // Asleep until input comes, or a timer of the window system is due.
    QTimer wake;
    // Without a timeout no timer runs and only an event ends the wait. The timer needs no handler:
    // its firing is itself an event that wakes the loop.
    if (timeout) {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(std::chrono::milliseconds(*timeout));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return true;
}

void QtDisplay::pollInput()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::unique_ptr<winsys::ShownMessageBox> QtDisplay::openMessageBox(HWND owner, std::string_view text,
                                                                   std::string_view caption, UINT type)
{
    // The owner is drawn as the box leaves it (deactivated, disabled) before the box shows.
    syncAll();
    // An owner without a widget gives a null parent, and the box then stands alone.
    QWidget* parent = windowWidget(GetAncestor(owner, GA_ROOT));
    return std::make_unique<MessageBoxOnScreen>(parent, text, caption, type);
}

} // namespace view
