/*
 * Describes one line of a list box by its index, reading text, place and state anew at each call.
 * Window and position come through list_, which stays usable because the list deletes its lines in
 * its own destructor. Selecting is only posted to the window system.
 */
#include "platform/view/accessible_list_line.h"

#include "platform/view/accessible_description.h"
#include "platform/view/window_geometry.h"
#include "platform/windows/accessibility.h"
#include "platform/windows/window.h"

namespace view {

AccessibleListLine::AccessibleListLine(QAccessibleInterface* list, HWND handle, int line)
    : list_(list), handle_(handle), line_(line)
{
}

bool AccessibleListLine::isValid() const
{
    // A line past the current count turns invalid, and valid again if the list grows back.
    return IsWindow(handle_) && line_ < lineCount(handle_);
}

QWindow* AccessibleListLine::window() const
{
    return list_->window();
}

QString AccessibleListLine::text(QAccessible::Text kind) const
{
    return kind == QAccessible::Name ? listLine(handle_, line_) : QString();
}

QRect AccessibleListLine::rect() const
{
    // A line at 2,32 in a list at 200,100 comes out at 202,132.
    return listLineInWindow(handle_, line_).translated(list_->rect().topLeft());
}

QAccessible::State AccessibleListLine::state() const
{
    return lineState(handle_, line_);
}

void* AccessibleListLine::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

bool AccessibleListLine::isSelected() const
{
    return state().selected;
}

const QString& AccessibleListLine::selectAction()
{
    static const QString name = QStringLiteral("Select");
    return name;
}

void AccessibleListLine::doAction(const QString& action)
{
    // Other action names are ignored.
    if (action == selectAction())
        winsys::postAccessibleLineChoice(handle_, line_);
}

} // namespace view
