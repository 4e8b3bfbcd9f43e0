#pragma once

// A top-level window shown as a Qt window, its controls as child widgets. Keys and the close
// box become messages to the window system.

#include "platform/view/control_widget.h"

#include <map>
#include <optional>

namespace view {

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(HWND window);

    HWND window() const { return window_; }
    // Takes place, size, flags, title, icon and the set of controls from the model, changing
    // only what changed: the window keeps its native window, shown throughout, and is never
    // hidden and shown anew (which would flicker and lose the input that came in between). The
    // native window is moved, minimized or restored only when the program has changed the model's
    // place or minimized state since: never back to where the screen has moved it from.
    void sync();
    // The model has taken its place and minimized state from the screen, which shows them already.
    void placedOnScreen();
    // The widget of a control, or null.
    ControlWidget* controlWidget(HWND control) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Sets the window flags the style asks for, when they are not those in force.
    void syncFlags(DWORD style);
    void syncPlacement(DWORD style);
    void syncIcon();
    void syncControls();

    HWND window_;
    // The flags last asked for, and those Qt reported back after adding hints of its own: the
    // flags are set again only when the style asks for others or Qt's have changed since.
    Qt::WindowFlags requestedFlags_;
    Qt::WindowFlags reportedFlags_;
    // The model's place and minimized state that the native window was last put in, or found in.
    std::optional<QPoint> modelPlace_;
    bool modelMinimized_ = false;
    HICON shownIcon_ = nullptr;
    std::map<HWND, ControlWidget*> controls_;
};

} // namespace view
