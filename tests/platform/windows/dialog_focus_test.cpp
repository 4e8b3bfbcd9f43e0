// Where the dialog manager moves the focus among the sample dialog's controls, and the default
// push button that follows it. The sample's groups, in template order: OK, Cancel, Intro, the
// group box and the list; then from the label (WS_GROUP): the label, Hardware cursor, Hardware
// sound and the picture.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "tests/platform/windows/dialog_fixture.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace windows_test;

namespace {

// The buttons drawn as the default push button: exactly one, when the dialog is right.
std::vector<int> defaultStyledButtons(HWND dialog)
{
    std::vector<int> ids;
    // Visits the dialog's direct children in their window order, so the ids come back in that
    // order.
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        char name[16];
        GetClassNameA(control, name, sizeof name);
        auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
        // Button types are numbers in the low bits, not separate flags. BS_AUTOCHECKBOX is 3 and
        // BS_DEFPUSHBUTTON is 1, so testing the bit alone would count a check box as a default
        // button.
        if (std::string(name) == "BUTTON" && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            ids.push_back(GetDlgCtrlID(control));
    }
    return ids;
}

// Labels the four direction keys of the test below; whatever is not listed reads as Right.
std::string keyName(WPARAM key)
{
    switch (key) {
    case VK_UP:
        return "Up";
    case VK_DOWN:
        return "Down";
    case VK_LEFT:
        return "Left";
    default:
        return "Right";
    }
}

// The focus and the default button after a key.
struct Outcome {
    int focus;
    int defaultButton;
};

TEST_F(DialogTest, DirectionKeysMoveTheFocusWithinItsGroupAndTheDefaultButtonFollows)
{
    // In each outcome the second id follows from the first: a push button with the focus is the
    // default itself, and any other control gives the default back to OK. From Cancel, Up reaches
    // OK and makes it the default; Down reaches Intro, a check box, so the default is again OK.
    const struct {
        const char* name;
        int from;
        // Up and Left, then Down and Right.
        Outcome backwards;
        Outcome forwards;
        // Rows may leave this out; a single id disables that control, and 0 followed by an id
        // hides one.
        OutOfReach outOfReach{};
    } cases[] = {
        {"OK: wraps back to the list", IDOK, {sampleListId, IDOK}, {IDCANCEL, IDCANCEL}},
        {"Cancel", IDCANCEL, {IDOK, IDOK}, {sampleIntroCheckId, IDOK}},
        {"Intro: the group box passed over", sampleIntroCheckId, {IDCANCEL, IDCANCEL}, {sampleListId, IDOK}},
        {"the list keeps the direction keys", sampleListId, {sampleListId, IDOK}, {sampleListId, IDOK}},
        {"Hardware cursor: the label and the picture passed over", sampleCursorCheckId,
         {sampleSoundCheckId, IDOK}, {sampleSoundCheckId, IDOK}},
        {"Hardware sound: wraps to the group's start", sampleSoundCheckId, {sampleCursorCheckId, IDOK},
         {sampleCursorCheckId, IDOK}},
        {"a disabled Cancel passed over", IDOK, {sampleListId, IDOK}, {sampleIntroCheckId, IDOK}, {IDCANCEL}},
        {"a hidden Intro passed over", IDCANCEL, {IDOK, IDOK}, {sampleListId, IDOK}, {0, sampleIntroCheckId}},
        {"alone in its group, the focus stays", sampleCursorCheckId, {sampleCursorCheckId, IDOK},
         {sampleCursorCheckId, IDOK}, {sampleSoundCheckId}},
    };
    for (const auto& c : cases) {
        for (WPARAM key : {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT}) {
            SCOPED_TRACE(std::string(c.name) + ", " + keyName(key));
            // Every key gets a new dialog, 9 rows by 4 keys, so no focus or disabled control
            // carries over.
            HWND dialog = openModeless();
            // Done before the focus is placed, so the starting control is not disturbed by it.
            c.outOfReach.apply(dialog);
            SetFocus(GetDlgItem(dialog, c.from));
            pressKey(key);
            runQueued(dialog);
            const Outcome& expected = key == VK_UP || key == VK_LEFT ? c.backwards : c.forwards;
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), expected.focus);
            // Comparing the whole list also fails when two buttons are drawn as the default or
            // none is.
            EXPECT_EQ(defaultStyledButtons(dialog), std::vector<int>{expected.defaultButton});
            DestroyWindow(dialog);
        }
    }
}

TEST_F(DialogTest, RightOnOkThenReturnPressesCancel)
{
    // Right moves the focus from OK to Cancel, which becomes the default, and Return then presses
    // it. The single command recorded shows that the move itself clicked nothing.
    display.then([] { pressKey(VK_RIGHT); });
    display.then([] { pressKey(VK_RETURN); });
    EXPECT_EQ(runModal(), IDCANCEL);
    EXPECT_EQ(record.commands, (std::vector<std::pair<int, int>>{{IDCANCEL, BN_CLICKED}}));
}

TEST_F(DialogTest, NextGroupItemWrapsWithinTheGroupAndSkipsOnlyHiddenAndDisabledControls)
{
    const struct {
        const char* name;
        int from; // 0: no control
        BOOL previous;
        // The group box has the id -1. This function stops on it because it is visible and
        // enabled, while the direction keys in the test above go past it to the list.
        int expected;
        std::function<void(HWND)> setUp = [](HWND) {};
    } cases[] = {
        {"backwards from the control that begins a group: its last control", sampleLabelId, TRUE, samplePictureId},
        {"forwards from the group's last control: its first", sampleListId, FALSE, IDOK},
        {"forwards from the dialog's last control: its group's first", samplePictureId, FALSE, sampleLabelId},
        {"a group box is visible and enabled", sampleIntroCheckId, FALSE, -1},
        {"a group of one: the control itself", sampleSoundCheckId, FALSE, sampleSoundCheckId,
         [](HWND dialog) {
             // WS_GROUP on Hardware sound starts a group there, and on the picture starts the next
             // one, which leaves the check box alone in its group.
             for (int id : {sampleSoundCheckId, samplePictureId}) {
                 HWND control = GetDlgItem(dialog, id);
                 SetWindowLongA(control, GWL_STYLE, GetWindowLongA(control, GWL_STYLE) | WS_GROUP);
             }
         }},
        {"no other visible and enabled: the control itself, even hidden", sampleCursorCheckId, TRUE,
         sampleCursorCheckId,
         [](HWND dialog) {
             // Hides the whole group, the starting control included, so the search finds nothing
             // and falls back to where it began.
             for (int id : {sampleLabelId, sampleSoundCheckId, samplePictureId, sampleCursorCheckId})
                 ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
         }},
        {"without a control, forwards from the dialog's last", 0, FALSE, sampleLabelId},
        {"without a control, backwards from the dialog's first", 0, TRUE, sampleListId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = openModeless();
        c.setUp(dialog);
        // With no control the search starts beyond an end of the dialog: forwards counts as after
        // the picture and wraps to the label, backwards counts as before OK and wraps to the list.
        HWND from = c.from ? GetDlgItem(dialog, c.from) : nullptr;
        EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(dialog, from, c.previous)), c.expected);
        DestroyWindow(dialog);
    }
    HWND dialog = openModeless();
    // The dialog is not one of its own controls, so there is no group to search.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, dialog, FALSE), nullptr);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, APushButtonWithTheFocusIsTheDefaultThatReturnPresses)
{
    // Always presses at (2, 2) in the control; the release decides whether it is a click, with x =
    // 2 still on the control and x = 500 off it. It finds the control through the active dialog,
    // so it works only during the modal run.
    auto mouseOn = [](int id, int releasedAtX) {
        HWND control = item(id);
        winsys::postMousePress(control, false, clientPointOnScreen(control, 2, 2));
        winsys::postMouseRelease(control, clientPointOnScreen(control, releasedAtX, 2));
    };
    const struct {
        const char* name;
        std::function<void()> moves;
        // The button drawn as the default, which Return then presses.
        int defaultButton;
    } cases[] = {
        {"at the start, OK", [] {}, IDOK},
        {"Tab to Cancel", [] { pressKey(VK_TAB); }, IDCANCEL},
        {"Tab on to Intro: OK again", [] {
             pressKey(VK_TAB);
             pressKey(VK_TAB);
         }, IDOK},
        {"Shift+Tab to Hardware sound", [] { pressShifted(VK_TAB); }, IDOK},
        {"Shift+Tab round to Cancel",
         [] {
             // From OK the five steps go to Hardware sound, Hardware cursor, the list, Intro and
             // Cancel.
             for (int step = 0; step < 5; ++step)
                 pressShifted(VK_TAB);
         },
         IDCANCEL},
        {"Down to Cancel", [] { pressKey(VK_DOWN); }, IDCANCEL},
        {"Down then Up, back to OK", [] {
             pressKey(VK_DOWN);
             pressKey(VK_UP);
         }, IDOK},
        {"the mouse pressed on Cancel and let go off it", [=] { mouseOn(IDCANCEL, 500); }, IDCANCEL},
        {"Down to Cancel, then a click on a check box", [=] {
             pressKey(VK_DOWN);
             mouseOn(sampleIntroCheckId, 2);
         },
         IDOK},
        {"the program's focus on Cancel", [] { SetFocus(item(IDCANCEL)); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log between cases by assignment, so the pointer the dialog procedure writes
        // through still leads to the same object.
        record = DialogLog();
        std::vector<int> shownDefault;
        display.then(c.moves);
        // A separate step from the moves, so the default is read after the dialog has handled
        // their input.
        display.then([&] {
            shownDefault = defaultStyledButtons(dialog());
            // The dialog's own default stays OK whatever the focus.
            EXPECT_EQ(SendMessageA(dialog(), DM_GETDEFID, 0, 0), MAKELPARAM(IDOK, DC_HASDEFID));
            // A click on a check box sends a command of its own; clearing here leaves only the one
            // Return causes.
            record.commands.clear();
            pressKey(VK_RETURN);
        });
        EXPECT_EQ(runModal(), c.defaultButton);
        EXPECT_EQ(shownDefault, std::vector<int>{c.defaultButton});
        EXPECT_EQ(record.commands, (std::vector<std::pair<int, int>>{{c.defaultButton, BN_CLICKED}}));
    }
}

TEST_F(DialogTest, TheDialogsOwnDefaultComesBackUnlessAPushButtonHasTheFocus)
{
    HWND dialog = openModeless();
    // Changes the dialog's own default while OK has the focus, so Cancel is not drawn as the
    // default until the focus moves to a control that is no push button.
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(defaultStyledButtons(dialog), std::vector<int>{IDOK}) << "OK has the focus";
    SetFocus(GetDlgItem(dialog, sampleListId));
    EXPECT_EQ(defaultStyledButtons(dialog), std::vector<int>{IDCANCEL});
    // A focus that leaves the dialog changes no button.
    SetFocus(GetDlgItem(dialog, IDOK));
    // OK became the default again by taking the focus, and stays drawn so after losing it,
    // although the dialog's own default is Cancel.
    SetFocus(nullptr);
    EXPECT_EQ(defaultStyledButtons(dialog), std::vector<int>{IDOK});
    DestroyWindow(dialog);
}

} // namespace
