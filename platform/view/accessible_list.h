#pragma once

// A list box as Qt's accessibility describes it: a list whose children are all its lines, in view
// or not, and a table of one column, which is how Qt's bridge to the desktop's accessibility bus
// reads and changes a list's selection. A line chosen by a client is selected as a click selects
// it, queued with the player's input.

#include "platform/view/accessible_window.h"

#include <QAccessibleInterface>

#include <map>

namespace view {

class AccessibleList : public AccessibleWindow, public QAccessibleTableInterface {
public:
    AccessibleList(QWidget* widget, HWND list);
    ~AccessibleList() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The caret line while the list has the focus.
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface: one column, a row per line; one line selected at most.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    // The player cannot leave a list of one selection without a selected line.
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The lines are read from the list when asked: no model of Qt's to follow.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    int selectedLine() const;

    // The interfaces of the lines asked for so far, made once each and kept in Qt's register until
    // the list's own goes.
    mutable std::map<int, QAccessible::Id> lines_;
};

} // namespace view
