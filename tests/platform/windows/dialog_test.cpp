/*
 * Checks dialogs built from the sample template: their layout, their starting focus, the messages
 * their controls answer, the notifications they send and the ways they end. A modeless test opens
 * the dialog, acts on it directly, lets runQueued handle what is waiting, and destroys the window
 * itself. A modal test must script its input with display.then before it calls runModal, because
 * that call returns only once the dialog's loop is over. What the dialog was told is read back
 * from record, and tests that loop over several cases replace it before each one.
 */
#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/points.h"
#include "platform/windows/window.h"
#include "tests/platform/windows/dialog_fixture.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace windows_test;

namespace {

RECT screenRect(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

TEST_F(DialogTest, TemplateBuildsEveryControlAtItsDialogUnits)
{
    HWND dialog = openModeless();
    ASSERT_NE(dialog, nullptr);
    // "MS Shell Dlg" 8 pt: base units 6 x 13, so 241 x 220 units are 362 x 358 pixels of client.
    RECT client;
    GetClientRect(dialog, &client);
    // A horizontal unit is a quarter of the base width and a vertical unit an eighth of the base
    // height: 241 * 6 / 4 = 361.5 and 220 * 13 / 8 = 357.5, and both halves round up.
    EXPECT_EQ(client.right, 362);
    EXPECT_EQ(client.bottom, 358);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), 0x90C800C8u);
    // Placed at 0, 0, the client area would push the caption off the screen.
    RECT outer;
    GetWindowRect(dialog, &outer);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    char title[32];
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Quorthal");

    struct Expected {
        int id;
        const char* className;
        const char* text;
        // In pixels from the dialog's client origin, with right and bottom exclusive. OK is 351 -
        // 276 = 75 wide and 346 - 320 = 26 high, which is 50 x 16 dialog units.
        RECT clientRelative;
    };
    const Expected expected[] = {
        {IDOK, "BUTTON", "OK", {276, 320, 351, 346}},
        {IDCANCEL, "BUTTON", "Cancel", {195, 320, 270, 346}},
        {sampleIntroCheckId, "BUTTON", "IDS_Intro", {152, 182, 342, 198}},
        {sampleListId, "LISTBOX", "", {24, 137, 143, 281}},
        {sampleLabelId, "STATIC", "VideoMode:", {24, 119, 96, 132}},
    };
    // GetWindowRect answers in screen coordinates. Subtracting the client origin makes the
    // expected rectangles independent of the caption's and border's thickness.
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        HWND control = GetDlgItem(dialog, e.id);
        ASSERT_NE(control, nullptr);
        char name[16];
        GetClassNameA(control, name, sizeof name);
        EXPECT_STREQ(name, e.className);
        GetWindowTextA(control, title, sizeof title);
        EXPECT_STREQ(title, e.text);
        RECT rect = screenRect(control);
        EXPECT_EQ(rect.left - origin.x, e.clientRelative.left);
        EXPECT_EQ(rect.top - origin.y, e.clientRelative.top);
        EXPECT_EQ(rect.right - origin.x, e.clientRelative.right);
        EXPECT_EQ(rect.bottom - origin.y, e.clientRelative.bottom);
    }
    // The bitmap control takes its bitmap's size, 222 x 80, inside its one-pixel border.
    HWND picture = GetDlgItem(dialog, samplePictureId);
    RECT pictureClient;
    GetClientRect(picture, &pictureClient);
    EXPECT_EQ(pictureClient.right, 222);
    EXPECT_EQ(pictureClient.bottom, 80);
    EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, InitialisesBeforeShowingAndFocusesTheFirstTabStop)
{
    HWND dialog = openModeless();
    // The record keeps what was seen during initialisation, so this and the next line compare two
    // moments: still hidden then, visible once creation has returned.
    EXPECT_FALSE(record.shownAtInit);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(record.focusAtInit, GetDlgItem(dialog, IDOK));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, CheckBoxesAndListAnswerTheirMessages)
{
    HWND dialog = openModeless();
    HWND check = GetDlgItem(dialog, sampleCursorCheckId);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    // A push button has no check.
    SendMessageA(GetDlgItem(dialog, IDOK), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDOK), BM_GETCHECK, 0, 0), 0);

    HWND list = GetDlgItem(dialog, sampleListId);
    // The return value is the new line's index. One line goes in as UTF-16 and the other as narrow
    // text, and each is read back below in the opposite width.
    EXPECT_EQ(SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"1280 x 1024")), 0);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1024 x 768")), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    // Index -1 clears the selection. Windows answers LB_ERR even when this works, so the result is
    // judged by asking for the selection afterwards.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_LT(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);

    // Unsorted: lines stay in insertion order; text comes back in either width.
    char16_t wide[32];
    // The returned length leaves out the terminator: "1024 x 768" has 10 characters, "1280 x 1024"
    // has 11.
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(wide)), 10);
    EXPECT_EQ(std::u16string(wide), u"1024 x 768");
    char narrow[32];
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(narrow)), 11);
    EXPECT_STREQ(narrow, "1280 x 1024");
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(narrow)), LB_ERR);
    // Programmatic changes notify nobody.
    EXPECT_TRUE(record.commands.empty());
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ClicksReachTheDialogAsNotifications)
{
    display.then([] {
        click(item(sampleSoundCheckId));
        SendMessageW(item(sampleListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"800 x 600"));
        SendMessageW(item(sampleListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"1024 x 768"));
        // At 13 pixels to a line, y = 15 falls two pixels into the second line.
        click(item(sampleListId), 5, 13 + 2);
    });
    display.then([] { click(item(IDOK)); });
    EXPECT_EQ(runModal(), IDOK);
    // The order matters. The press gives the list the focus before it selects a line, and the
    // press on OK takes the focus away before OK reports its click. The check box reports its
    // click alone.
    const std::vector<std::pair<int, int>> expected{
        {sampleSoundCheckId, BN_CLICKED}, {sampleListId, LBN_SETFOCUS}, {sampleListId, LBN_SELCHANGE},
        {sampleListId, LBN_KILLFOCUS}, {IDOK, BN_CLICKED}};
    EXPECT_EQ(record.commands, expected);
}

TEST_F(DialogTest, AutomaticCheckBoxTurnsOverOnClickAndSpace)
{
    HWND dialog = openModeless();
    HWND check = GetDlgItem(dialog, sampleIntroCheckId);
    click(check);
    runQueued(dialog);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), check);
    pressKey(VK_SPACE);
    runQueued(dialog);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // A press that leaves the button before release is no click.
    PostMessageA(check, WM_LBUTTONDOWN, 0, winsys::pointParam({2, 2}));
    // The check box is 342 - 152 = 190 pixels wide, so a release at x = 500 is well outside it.
    PostMessageA(check, WM_LBUTTONUP, 0, winsys::pointParam({500, 2}));
    runQueued(dialog);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // One command for the mouse click and one for Space; the abandoned press adds none.
    EXPECT_EQ(record.commands.size(), 2u);
    DestroyWindow(dialog);
}

// One row of the keyboard table. The before step brings about the starting focus, and an empty one
// leaves it on OK, the first tab stop; result is what the modal call must return once key has been
// pressed.
struct KeyCase {
    const char* name;
    std::function<void()> before;
    WPARAM key;
    INT_PTR result;
};

TEST_F(DialogTest, KeyboardRules)
{
    const KeyCase cases[] = {
        {"Enter presses the default button", [] {}, VK_RETURN, IDOK},
        {"Escape is Cancel", [] {}, VK_ESCAPE, IDCANCEL},
        {"Enter on a focused push button presses it", [] { SetFocus(item(IDCANCEL)); }, VK_RETURN, IDCANCEL},
        {"Enter on the list presses the default button", [] { SetFocus(item(sampleListId)); }, VK_RETURN, IDOK},
        {"Tab then Enter presses the next tab stop", [] { pressKey(VK_TAB); }, VK_RETURN, IDCANCEL},
        {"Space on a focused push button presses it", [] { SetFocus(item(IDCANCEL)); }, VK_SPACE, IDCANCEL},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        record = DialogLog();
        display.then(c.before);
        // The key is a step of its own, after the setup step, so that a Tab pressed there can move
        // the focus before Enter arrives.
        display.then([key = c.key] { pressKey(key); });
        EXPECT_EQ(runModal(), c.result);
    }
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabOrderBothWaysAndTheFocusShows)
{
    HWND dialog = openModeless();
    // The template's order; the group box, the label and the picture are no tab stops.
    const int order[] = {IDOK, IDCANCEL, sampleIntroCheckId, sampleListId, sampleCursorCheckId, sampleSoundCheckId};
    auto expectFocusOn = [&](int id) {
        HWND focus = GetDlgItem(dialog, id);
        EXPECT_EQ(GetFocus(), focus) << id;
        // BM_GETSTATE is a button message, so for the list box only GetFocus is checked.
        if (id != sampleListId) {
            EXPECT_EQ(SendMessageA(focus, BM_GETSTATE, 0, 0) & BST_FOCUS, BST_FOCUS) << id;
        }
    };
    expectFocusOn(IDOK);
    // The sixth Tab wraps round: 6 % 6 = 0 expects OK again.
    for (int step = 1; step <= 6; ++step) {
        pressKey(VK_TAB);
        runQueued(dialog);
        expectFocusOn(order[step % 6]);
    }
    // The focus is on OK here, so the first Shift+Tab must wrap backwards to the last stop, index
    // 5, and the sixth ends on OK.
    for (int step = 5; step >= 0; --step) {
        pressShifted(VK_TAB);
        runQueued(dialog);
        expectFocusOn(order[step]);
    }
    // Cancel had the focus one step earlier and must have dropped its focus state when OK took
    // over.
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, CloseRequestsEndTheDialogAsCancel)
{
    const std::function<void()> closes[] = {
        [] { PostMessageA(dialog(), WM_CLOSE, 0, 0); },
        [] { PostMessageA(dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); },
        // Alt+F4 in a control is the close command of the dialog it is in.
        [] {
            SetFocus(item(sampleListId));
            pressWithAlt(VK_F4);
        },
    };
    for (const auto& close : closes) {
        record = DialogLog();
        display.then(close);
        EXPECT_EQ(runModal(), IDCANCEL);
        ASSERT_FALSE(record.commands.empty());
        // Each way of closing reaches the dialog as a click on Cancel, so a procedure that handles
        // IDCANCEL covers them all. The cast makes the pair's type match that of the recorded
        // commands.
        EXPECT_EQ(record.commands.back(), std::make_pair(IDCANCEL, static_cast<int>(BN_CLICKED)));
    }
}

TEST_F(DialogTest, CloseWhileInitialisingEndsTheDialogBeforeItIsShown)
{
    // SendMessageA returns only after WM_CLOSE has been handled, so the dialog has already been
    // told to end when initialisation finishes.
    record.onInit = [](HWND dialog) { SendMessageA(dialog, WM_CLOSE, 0, 0); };
    EXPECT_EQ(runModal(), IDCANCEL);
    EXPECT_TRUE(display.shown.empty());
    // The dialog is gone and nothing is left to run.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(DialogTest, LoopWithoutInputEndsWithFailure)
{
    // No step is scripted, so the loop has nothing to wait for and must give up with -1 rather
    // than hang.
    EXPECT_EQ(runModal(), -1);
    // A missing template also gives -1; the one showing proves that this dialog was created and
    // failed later, in its loop.
    EXPECT_EQ(display.shown.size(), 1u);
}

TEST_F(DialogTest, F1AsksTheDialogForHelp)
{
    display.then([] { pressKey(VK_F1); });
    // Help does not end the dialog, so Escape follows to let runModal return.
    display.then([] { pressKey(VK_ESCAPE); });
    runModal();
    EXPECT_NE(std::find(record.messages.begin(), record.messages.end(), WM_HELP), record.messages.end());
}

TEST_F(DialogTest, MissingTemplateFails)
{
    EXPECT_EQ(runModal(999), -1);
    // An empty log shows that the failure came before the dialog procedure received any message.
    EXPECT_TRUE(record.messages.empty());
}

} // namespace
