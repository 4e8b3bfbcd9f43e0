#pragma once

// A window of the window system as Qt's accessibility describes it to assistive clients: a
// top-level window and its controls, each through the widget that shows it. Everything it says is
// read from the window system when a client asks; its children are the window's child windows in
// the dialog's order. A push button's action presses it and a check box's toggles it, as a click
// does, queued with the player's input.

#include "platform/windows/user_types.h"

#include <QAccessibleWidget>

namespace view {

class AccessibleWindow : public QAccessibleWidget {
public:
    AccessibleWindow(QWidget* widget, HWND window);

    HWND handle() const { return window_; }

    bool isValid() const override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The deepest part that has the focus: a control, or the line of a list.
    QAccessibleInterface* focusChild() const override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    HWND window_;
};

// The widget that shows a window (a top-level window or a control of one), or null when none does.
QWidget* widgetShowing(HWND window);

// The interface of the widget that shows a window, or null.
QAccessibleInterface* accessibleWindow(HWND window);

} // namespace view
