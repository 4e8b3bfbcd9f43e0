// The dialog's native window as the window manager moves and minimizes it, and the caption buttons
// it is asked for.

#include "platform/windows/dialog.h"
#include "platform/windows/window.h"
#include "tests/platform/view/view_fixture.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

using namespace view_test;
using namespace windows_test;

namespace {

HWND openDialog()
{
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
}

// What the screen did reaches the view, which reports it to the window system.
void screenReports()
{
    QCoreApplication::processEvents();
}

// A change in the dialog, shown at once.
void changeShown(HWND dialog, int id, WPARAM check)
{
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, check, 0);
    view::openDisplay()->syncAll();
}

// The program takes what came before, and the view shows what the program did.
void programTakes(HWND dialog)
{
    runQueued(dialog);
    view::openDisplay()->syncAll();
}

QPoint modelPlace(HWND dialog)
{
    RECT rect;
    GetWindowRect(dialog, &rect);
    return {rect.left, rect.top};
}

TEST_F(ViewTest, TheWindowMovedOnTheScreenStaysThereAndMovesInTheModel)
{
    HWND dialog = openDialog();
    view::WindowWidget* widget = widgetOf(dialog);
    // As the window manager moves it: the frame's top-left corner is the window's place. A change
    // shown before the program has taken the move leaves the window where the screen put it.
    widget->windowHandle()->setFramePosition(QPoint(300, 200));
    screenReports();
    changeShown(dialog, sampleIntroCheckId, BST_CHECKED);
    EXPECT_EQ(widget->pos(), QPoint(300, 200));
    programTakes(dialog);
    EXPECT_EQ(modelPlace(dialog), QPoint(300, 200));
    changeShown(dialog, sampleIntroCheckId, BST_UNCHECKED);
    EXPECT_EQ(widget->pos(), QPoint(300, 200));
    // The program's own move moves it.
    SetWindowPos(dialog, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    programTakes(dialog);
    EXPECT_EQ(widget->pos(), QPoint(40, 50));
    EXPECT_EQ(modelPlace(dialog), QPoint(40, 50));
    DestroyWindow(dialog);
}

TEST_F(ViewTest, TheWindowMinimizedOnTheScreenStaysMinimizedUntilRestored)
{
    HWND dialog = openDialog();
    HWND check = GetDlgItem(dialog, sampleCursorCheckId);
    SetFocus(check);
    view::WindowWidget* widget = widgetOf(dialog);
    widget->windowHandle()->setWindowState(Qt::WindowMinimized);
    screenReports();
    changeShown(dialog, sampleIntroCheckId, BST_CHECKED);
    EXPECT_TRUE(widget->isMinimized());
    programTakes(dialog);
    EXPECT_TRUE(IsIconic(dialog));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    changeShown(dialog, sampleIntroCheckId, BST_UNCHECKED);
    EXPECT_TRUE(widget->isMinimized());
    widget->windowHandle()->setWindowState(Qt::WindowNoState);
    screenReports();
    changeShown(dialog, sampleIntroCheckId, BST_CHECKED);
    EXPECT_FALSE(widget->isMinimized());
    programTakes(dialog);
    EXPECT_FALSE(IsIconic(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), check);
    // The program's own minimize minimizes it.
    ShowWindow(dialog, SW_MINIMIZE);
    programTakes(dialog);
    EXPECT_TRUE(widget->isMinimized());
    DestroyWindow(dialog);
}

TEST_F(ViewTest, TheWindowManagerIsAskedForTheCaptionButtonsTheStyleHas)
{
    const Qt::WindowFlags asked = Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                  Qt::MSWindowsFixedSizeDialogHint;
    const Qt::WindowFlags custom = Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    HWND dialog = openDialog();
    const auto sample = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    const struct {
        const char* name;
        DWORD style;
        Qt::WindowFlags flags;
    } cases[] = {
        {"the dialog's own: the close box", sample, custom | Qt::WindowCloseButtonHint},
        {"with a minimize box", sample | WS_MINIMIZEBOX,
         custom | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint},
        {"with both boxes and a sizing frame", sample | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
         Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
             Qt::WindowMaximizeButtonHint},
        {"boxes without a system menu", (sample & ~WS_SYSMENU) | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, custom},
        {"no caption", sample & ~WS_CAPTION, Qt::FramelessWindowHint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowLongA(dialog, GWL_STYLE, static_cast<LONG>(c.style));
        view::WindowWidget* widget = widgetOf(dialog);
        EXPECT_EQ(widget->windowFlags() & asked, c.flags);
        EXPECT_TRUE(widget->isVisible());
    }
    DestroyWindow(dialog);
}

} // namespace
