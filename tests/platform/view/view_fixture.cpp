/*
 * Puts the sample dialog on the screen for the view's tests and lets them reach its windows as
 * widgets. The suite opens one screen, and each test begins by registering the sample resources
 * and clearing commands and checkAtOk. While a dialog runs, recordingProc fills those two for the
 * test to read afterwards. The widget lookups sync the display first, so a window just created
 * already has its widget.
 */
#include "tests/platform/view/view_fixture.h"

#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <QTest>
#include <QTimer>

#include <string>

namespace view_test {

std::vector<std::pair<int, int>> commands;
LRESULT checkAtOk = -1;

INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    // Read before EndDialog, as no control is left to ask once a modal run has returned.
    if (LOWORD(wParam) == IDOK)
        checkAtOk = SendDlgItemMessageA(dialog, windows_test::sampleCursorCheckId, BM_GETCHECK, 0, 0);
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

view::WindowWidget* widgetOf(HWND window)
{
    view::openDisplay()->syncAll();
    return view::openDisplay()->windowWidget(window);
}

QWidget* controlOf(HWND dialog, int id)
{
    return widgetOf(dialog)->controlWidget(GetDlgItem(dialog, id));
}

HWND openActiveDialog(DLGPROC procedure, int focused)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(windows_test::sampleDialogId), nullptr, procedure, 0);
    SetFocus(GetDlgItem(dialog, focused));
    EXPECT_TRUE(QTest::qWaitForWindowActive(widgetOf(dialog)));
    windows_test::runQueued(dialog);
    return dialog;
}

HWND fillList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, windows_test::sampleListId);
    for (int i = 0; i < 22; ++i) {
        // For example i = 3 gives "13" and i = 13 gives "23". "10" (i = 0 and 10) and "21" (i = 11
        // and 21) come twice.
        std::u16string line = (i < 11 ? u"1" : u"2") + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    return list;
}

void ViewTest::SetUpTestSuite()
{
    // Static because a QApplication refers to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "view_tests";
    static char* argv[] = {name, nullptr};
    screen = std::make_unique<view::Screen>(argc, argv);
    ASSERT_TRUE(screen->isOpen());
}

void ViewTest::SetUp()
{
    windows_test::reset();
    windows_test::registerSampleResources();
    commands.clear();
    checkAtOk = -1;
}

void ViewTest::TearDown()
{
    windows_test::reset();
}

INT_PTR ViewTest::runModal(std::function<void(HWND dialog)> user)
{
    // Set before the call below, which blocks: the timer fires in the dialog's own message loop.
    QTimer::singleShot(0, [user] { user(GetActiveWindow()); });
    // A dialog the user's part failed to end would hang the test.
    QTimer::singleShot(10000, [] { EndDialog(GetActiveWindow(), -2); });
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(windows_test::sampleDialogId), nullptr, recordingProc, 0);
}

} // namespace view_test
