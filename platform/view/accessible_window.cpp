/*
 * Answers assistive clients from the window system's present state, keeping nothing but the window
 * handle between calls. Children are known by their place in a list of the shown child windows
 * that is rebuilt on every call, so counts and indexes agree only while no window comes, goes or
 * changes order. A handle becomes an interface in two steps: the open display finds its widget,
 * then Qt finds the interface of that widget.
 */
#include "platform/view/accessible_window.h"

#include "platform/view/accessible_description.h"
#include "platform/view/qt_display.h"
#include "platform/windows/accessibility.h"
#include "platform/windows/window.h"

#include <vector>

namespace view {

namespace {

// The child windows that a widget shows, in the dialog's order.
std::vector<HWND> shownChildren(HWND window)
{
    std::vector<HWND> children;
    // Direct children only; deeper ones belong to the interface of their own parent.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (widgetShowing(child))
            children.push_back(child);
    return children;
}

} // namespace

QWidget* widgetShowing(HWND window)
{
    QtDisplay* display = IsWindow(window) ? openDisplay() : nullptr;
    WindowWidget* topLevel = display ? display->windowWidget(GetAncestor(window, GA_ROOT)) : nullptr;
    // The root of a top-level window is the window itself, so its widget is the answer; any other
    // window is looked up among its root's controls.
    if (!topLevel || topLevel->window() == window)
        return topLevel;
    return topLevel->controlWidget(window);
}

QAccessibleInterface* accessibleWindow(HWND window)
{
    QWidget* widget = widgetShowing(window);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

AccessibleWindow::AccessibleWindow(QWidget* widget, HWND window) : QAccessibleWidget(widget), window_(window) {}

bool AccessibleWindow::isValid() const
{
    return QAccessibleWidget::isValid() && IsWindow(window_);
}

QAccessible::Role AccessibleWindow::role() const
{
    return accessibleRole(window_);
}

QString AccessibleWindow::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return accessibleName(window_);
    case QAccessible::Accelerator:
        return accessibleShortcut(window_);
    default:
        return {};
    }
}

QAccessible::State AccessibleWindow::state() const
{
    return accessibleState(window_);
}

int AccessibleWindow::childCount() const
{
    return static_cast<int>(shownChildren(window_).size());
}

QAccessibleInterface* AccessibleWindow::child(int index) const
{
    std::vector<HWND> children = shownChildren(window_);
    // The check comes before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return accessibleWindow(children[static_cast<std::size_t>(index)]);
}

int AccessibleWindow::indexOfChild(const QAccessibleInterface* child) const
{
    std::vector<HWND> children = shownChildren(window_);
    // Comparing pointers works because Qt caches one interface for each widget.
    for (std::size_t index = 0; index < children.size(); ++index)
        if (accessibleWindow(children[index]) == child)
            return static_cast<int>(index);
    return -1;
}

QAccessibleInterface* AccessibleWindow::focusChild() const
{
    HWND focus = GetFocus();
    // IsChild holds at any depth but not for the window itself, which therefore reports no focus
    // child for its own focus.
    QAccessibleInterface* focused = focus && IsChild(window_, focus) ? accessibleWindow(focus) : nullptr;
    if (!focused)
        return nullptr;
    QAccessibleInterface* within = focused->focusChild();
    return within ? within : focused;
}

QStringList AccessibleWindow::actionNames() const
{
    switch (role()) {
    case QAccessible::PushButton:
        return {pressAction()};
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        return {toggleAction()};
    default:
        return {};
    }
}

void AccessibleWindow::doAction(const QString& action)
{
    // An action that the role does not offer is ignored.
    if (actionNames().contains(action))
        winsys::postAccessibleClick(window_);
}

QStringList AccessibleWindow::keyBindingsForAction(const QString& action) const
{
    QString shortcut = accessibleShortcut(window_);
    // A shortcut is listed only under an action the role offers, though text() reports it for any
    // role.
    if (shortcut.isEmpty() || !actionNames().contains(action))
        return {};
    return {shortcut};
}

} // namespace view
