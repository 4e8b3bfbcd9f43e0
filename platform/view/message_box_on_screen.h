#pragma once

// A message box of the window system as a Qt message box: modal to the program's windows and
// centred over its owner's window while it lives. Once it is closed, its owner's window is made
// active again, with or without a window manager to do it.

#include "platform/windows/display.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string_view>

class QMessageBox;

namespace view {

class MessageBoxOnScreen : public winsys::ShownMessageBox {
public:
    // Shows the box over the owner's window, if any, and returns at once.
    MessageBoxOnScreen(QWidget* owner, std::string_view text, std::string_view caption, UINT type);
    ~MessageBoxOnScreen() override;
    MessageBoxOnScreen(const MessageBoxOnScreen&) = delete;
    MessageBoxOnScreen& operator=(const MessageBoxOnScreen&) = delete;

    // The button chosen; 0 when the box went unanswered with its owner's window.
    std::optional<int> answer() const override;

private:
    // Null once their widget is gone: the box goes with its owner's window when that is destroyed first.
    QPointer<QMessageBox> box_;
    QPointer<QWidget> owner_;
    std::optional<int> answer_;
};

} // namespace view
