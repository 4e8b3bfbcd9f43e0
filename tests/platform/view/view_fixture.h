#pragma once

// What the view's tests share: the screen, opened once for the whole suite, the sample dialog's
// procedure that records its commands, and ways to reach the widgets of a window.

#include "platform/view/qt_display.h"
#include "platform/view/screen.h"
#include "platform/windows/user_types.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace view_test {

// The commands the sample dialog heard: (id, notification).
extern std::vector<std::pair<int, int>> commands;
// The hardware cursor box's check when OK was clicked, or -1.
extern LRESULT checkAtOk;

// The sample dialog's procedure: records its commands; OK and Cancel end it.
INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The widget of a top-level window, brought up to date with the model first.
view::WindowWidget* widgetOf(HWND window);
// The widget of a dialog's control.
QWidget* controlOf(HWND dialog, int id);

// Opens the sample dialog of the procedure given with the focus on a control, and waits until the
// screen has made its window active.
HWND openActiveDialog(DLGPROC procedure, int focused);

// Fills the sample dialog's list with more lines than it shows: 22 of two digits, the first
// eleven beginning with "1", the others with "2".
HWND fillList(HWND dialog);

// Counts the events of one type a widget gets.
class EventCounter : public QObject {
public:
    EventCounter(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

class ViewTest : public ::testing::Test {
protected:
    static inline std::unique_ptr<view::Screen> screen;

    static void SetUpTestSuite();
    static void TearDownTestSuite() { screen.reset(); }

    void SetUp() override;
    void TearDown() override;

    // Runs the sample dialog modally; the user's part runs once the dialog is on the screen.
    static INT_PTR runModal(std::function<void(HWND dialog)> user);
};

} // namespace view_test
