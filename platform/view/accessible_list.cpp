/*
 * Presents a list box's lines as child interfaces, made on first request and found again by index.
 * Count, selection and caret are read from the list box at each call; only the interface ids are
 * kept, in lines_. The table methods reuse child and selectedLine, a row number being the line
 * index.
 */
#include "platform/view/accessible_list.h"

#include "platform/view/accessible_description.h"
#include "platform/view/accessible_list_line.h"
#include "platform/windows/accessibility.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

namespace view {

AccessibleList::AccessibleList(QWidget* widget, HWND list) : AccessibleWindow(widget, list) {}

AccessibleList::~AccessibleList()
{
    // The list registered these interfaces, so it deletes them; each holds a pointer back to it.
    for (const auto& [line, id] : lines_)
        QAccessible::deleteAccessibleInterface(id);
}

int AccessibleList::childCount() const
{
    return lineCount(handle());
}

QAccessibleInterface* AccessibleList::child(int index) const
{
    // Checked before the lookup, so a line kept from when the list was longer is not handed out.
    if (index < 0 || index >= lineCount(handle()))
        return nullptr;
    if (auto known = lines_.find(index); known != lines_.end())
        return QAccessible::accessibleInterface(known->second);
    auto* line = new AccessibleListLine(const_cast<AccessibleList*>(this), handle(), index);
    lines_[index] = QAccessible::registerAccessibleInterface(line);
    return line;
}

int AccessibleList::indexOfChild(const QAccessibleInterface* child) const
{
    for (const auto& [line, id] : lines_)
        if (QAccessible::accessibleInterface(id) == child)
            return line < lineCount(handle()) ? line : -1;
    return -1;
}

QAccessibleInterface* AccessibleList::focusChild() const
{
    return GetFocus() == handle() ? child(caretLine(handle())) : nullptr;
}

void* AccessibleList::interface_cast(QAccessible::InterfaceType type)
{
    // The cast picks the table base's own address, which a void pointer could not recover later.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return AccessibleWindow::interface_cast(type);
}

int AccessibleList::selectedLine() const
{
    return static_cast<int>(SendMessageA(handle(), LB_GETCURSEL, 0, 0));
}

QAccessibleInterface* AccessibleList::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int AccessibleList::selectedCellCount() const
{
    return selectedRowCount();
}

QList<QAccessibleInterface*> AccessibleList::selectedCells() const
{
    QAccessibleInterface* selected = child(selectedLine());
    return selected ? QList<QAccessibleInterface*>{selected} : QList<QAccessibleInterface*>{};
}

int AccessibleList::selectedRowCount() const
{
    return selectedLine() >= 0 ? 1 : 0;
}

int AccessibleList::rowCount() const
{
    return lineCount(handle());
}

QList<int> AccessibleList::selectedRows() const
{
    int selected = selectedLine();
    return selected >= 0 ? QList<int>{selected} : QList<int>{};
}

bool AccessibleList::isRowSelected(int row) const
{
    // No selection reads as -1, which the first test keeps a row of -1 from matching.
    return row >= 0 && row == selectedLine();
}

bool AccessibleList::selectRow(int row)
{
    return row >= 0 && row < lineCount(handle()) && winsys::postAccessibleLineChoice(handle(), row);
}

} // namespace view
