#pragma once

// A top-level window shown as a Qt window, its controls as child widgets. Keys and the close
// box become messages to the window system.

#include "platform/view/control_widget.h"

#include <map>

namespace view {

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(HWND window);

    HWND window() const { return window_; }
    // Takes place, size, flags, title, icon and the set of controls from the model.
    void sync();
    // The widget of a control, or null.
    ControlWidget* controlWidget(HWND control) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The window with the focus, when it is this window or one of its controls; else this window.
    HWND keyTarget() const;
    void postKey(UINT message, QKeyEvent* event);
    // The printable characters a key press typed, as WM_CHAR.
    void postCharacters(QKeyEvent* event);
    void syncControls();

    HWND window_;
    std::map<HWND, ControlWidget*> controls_;
};

} // namespace view
