/*
 * Makes the accessible interfaces Qt asks for and turns changes reported by the window system into
 * Qt accessibility events. The constructor registers both the factory and the listener, and the
 * destructor takes both away. A reported change reaches accessibleChange, which finds the widget
 * showing the window and picks a focus, name, selection or state event. Focus is also announced a
 * second way, from Qt's own focusChanged signal.
 */
#include "platform/view/accessibility.h"

#include "platform/view/accessible_description.h"
#include "platform/view/accessible_list.h"
#include "platform/view/window_geometry.h"
#include "platform/view/window_widget.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

#include <QAccessibleEvent>
#include <QApplication>

namespace view {

namespace {

QAccessibleInterface* makeInterface(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<WindowWidget*>(object))
        return new AccessibleWindow(window, window->window());
    auto* control = dynamic_cast<ControlWidget*>(object);
    // Null leaves any other object to Qt's other factories.
    if (!control)
        return nullptr;
    if (className(control->control()) == "LISTBOX")
        return new AccessibleList(control, control->control());
    return new AccessibleWindow(control, control->control());
}

// A child of -1 means the widget itself; 0 and up is a line of a list.
void raiseEvent(QWidget* widget, QAccessible::Event type, int child = -1)
{
    QAccessibleEvent event(widget, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void raiseStateChange(QWidget* widget, QAccessible::State changed)
{
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

// The state a change of the window system changes.
QAccessible::State stateChangedBy(winsys::AccessibleChange change)
{
    // The bits set here mark what changed, not the new value: Enabled sets the disabled bit
    // whether the window became enabled or disabled.
    QAccessible::State state;
    using winsys::AccessibleChange;
    state.focused = change == AccessibleChange::Focus;
    state.checked = change == AccessibleChange::Checked;
    state.pressed = change == AccessibleChange::Pressed;
    state.defaultButton = change == AccessibleChange::DefaultButton;
    state.disabled = change == AccessibleChange::Enabled;
    return state;
}

// The window has the focus: in a list, its caret line has it.
void announceFocus(QWidget* widget, HWND window)
{
    raiseEvent(widget, QAccessible::Focus, accessibleRole(window) == QAccessible::List ? caretLine(window) : -1);
}

void announceFocusChange(QWidget* widget, HWND window)
{
    // A window that does not have the focus now gets only a state change, since a Focus event
    // would send the reader to it.
    if (GetFocus() == window)
        announceFocus(widget, window);
    else
        raiseStateChange(widget, stateChangedBy(winsys::AccessibleChange::Focus));
}

// The selection is the list's selected line; the focus moves with it while the list has it.
void announceSelection(QWidget* widget, HWND list)
{
    // With no line selected LB_GETCURSEL gives -1, which names the list itself.
    raiseEvent(widget, QAccessible::Selection, static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
    if (GetFocus() == list)
        announceFocus(widget, list);
}

} // namespace

Accessibility::Accessibility()
{
    QAccessible::installFactory(makeInterface);
    winsys::setAccessibilityListener(this);
    // Qt raises the focus of a top-level widget that becomes active; the window system's focus
    // within it is told again after that.
    QObject::connect(qApp, &QApplication::focusChanged, &context_, [this](QWidget*, QWidget* now) {
        if (!QAccessible::isActive() || !dynamic_cast<WindowWidget*>(now))
            return;
        // Queued so that it runs after Qt's own focus event; with context_ as receiver, a call
        // still waiting is dropped when this object goes.
        QMetaObject::invokeMethod(
            &context_,
            [] {
                // The focus is read when the call runs, not when it was queued.
                if (HWND focus = GetFocus(); QWidget* widget = widgetShowing(focus))
                    announceFocus(widget, focus);
            },
            Qt::QueuedConnection);
    });
}

Accessibility::~Accessibility()
{
    winsys::setAccessibilityListener(nullptr);
    QAccessible::removeFactory(makeInterface);
}

void Accessibility::accessibleChange(HWND window, winsys::AccessibleChange change)
{
    // With no assistive client active, even the widget lookup is skipped.
    QWidget* widget = QAccessible::isActive() ? widgetShowing(window) : nullptr;
    if (!widget)
        return;
    switch (change) {
    case winsys::AccessibleChange::Focus:
        announceFocusChange(widget, window);
        break;
    case winsys::AccessibleChange::Name:
        raiseEvent(widget, QAccessible::NameChanged);
        break;
    case winsys::AccessibleChange::Selection:
        announceSelection(widget, window);
        break;
    default:
        raiseStateChange(widget, stateChangedBy(change));
        break;
    }
}

} // namespace view
