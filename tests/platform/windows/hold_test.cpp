// Holds of the mouse and of Space end where Windows ends them: whatever ends a hold, no capture
// is left, no repeat runs on, nothing stays pushed, and the next click reaches its control.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_box.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/keyboard_keys.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace windows_test;

namespace {

std::vector<std::pair<int, int>> commands; // (id, notification)
// The control the dialog destroys when it hears of a new selection from it, if any.
HWND destroyOnSelectionChange = nullptr;

INT_PTR recordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        auto from = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) == LBN_SELCHANGE && from == destroyOnSelectionChange)
            DestroyWindow(from);
    }
    return message == WM_INITDIALOG;
}

// The table's rows reach into the fixture, so its members are public.
class HoldTest : public ::testing::Test {
public:
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
        commands.clear();
        destroyOnSelectionChange = nullptr;
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
        for (int line = 0; line < 22; ++line) {
            std::u16string text = u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + line));
            SendMessageW(item(sampleListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        advanceClock(0);
    }
    void TearDown() override { windows_test::reset(); }

    HWND item(int id) const { return GetDlgItem(dialog, id); }
    void pump() const { runQueued(dialog); }

    POINT lowerArrow() const
    {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        EXPECT_TRUE(GetScrollBarInfo(item(sampleListId), OBJID_VSCROLL, &bar));
        return {bar.rcScrollBar.left + 5, bar.rcScrollBar.bottom - 5};
    }

    HWND dialog = nullptr;
    ScriptedDisplay display;
};

struct Holder {
    const char* name;
    int id;
    // Takes hold, by the screen's input.
    std::function<void(HoldTest&)> take;
    // Whether the focus moving away ends the hold, as it does for a button and a list's drag; a
    // scroll arrow holds on.
    bool endsWithFocus;
    // Whether the holder tells its dialog as the hold ends: a list whose drag changed its line.
    bool tellsItsDialog;
    // Checks what the holder itself shows once its hold has ended: a button that is up, its check
    // as it was; a list that scrolls no further.
    std::function<void(HoldTest&, HWND control)> showsLetGo;
};

// A button whose hold ended is up and was not clicked.
void buttonIsUp(HoldTest&, HWND button)
{
    EXPECT_FALSE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// A list whose hold ended scrolls no further while time passes.
void listStaysPut(HoldTest& t, HWND list)
{
    LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    passTime(500, t.dialog);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top);
}

struct Ending {
    const char* name;
    std::function<void(HoldTest&, const Holder&, HWND control)> end;
    bool needsFocusRule;
};

TEST_F(HoldTest, WhateverEndsAHoldLeavesNoCaptureNoRepeatAndTheNextClickReachesItsControl)
{
    const Holder holders[] = {
        {"a check box pressed by the mouse", sampleCursorCheckId,
         [](HoldTest& t) {
             HWND check = t.item(sampleCursorCheckId);
             winsys::postMousePress(check, false, clientPointOnScreen(check, 2, 2));
         },
         true, false, buttonIsUp},
        {"a check box pushed by Space", sampleCursorCheckId,
         [](HoldTest& t) {
             SetFocus(t.item(sampleCursorCheckId));
             winsys::postKeyPress(t.dialog, spaceKey, u" ");
         },
         true, false, buttonIsUp},
        {"the list's lower scroll arrow held", sampleListId,
         [](HoldTest& t) { winsys::postMousePress(t.item(sampleListId), false, t.lowerArrow()); }, false, false,
         listStaysPut},
        {"a drag below the list", sampleListId,
         [](HoldTest& t) {
             HWND list = t.item(sampleListId);
             winsys::postMousePress(list, false, clientPointOnScreen(list, 10, 4));
             winsys::postMouseMove(list, clientPointOnScreen(list, 10, 500));
         },
         true, true, listStaysPut},
    };
    const Ending endings[] = {
        {"the holder disabled", [](HoldTest&, const Holder&, HWND control) { EnableWindow(control, FALSE); }, false},
        {"the capture taken by another window",
         [](HoldTest& t, const Holder&, HWND) {
             SetCapture(t.dialog);
             ReleaseCapture();
         },
         false},
        {"the focus moved", [](HoldTest& t, const Holder&, HWND) { SetFocus(t.item(IDOK)); }, true},
        {"a message box opened",
         [](HoldTest& t, const Holder&, HWND) {
             MessageBoxA(t.dialog, "The settings could not be saved.", "Quorthal", MB_OK);
         },
         false},
        {"the holder destroyed as its capture goes",
         [](HoldTest&, const Holder& holder, HWND control) {
             // A list hears of its drag's end inside WM_CAPTURECHANGED and tells its dialog, which
             // destroys it there; the others are destroyed while they hold the mouse.
             if (!holder.tellsItsDialog) {
                 DestroyWindow(control);
                 return;
             }
             destroyOnSelectionChange = control;
             ReleaseCapture();
             EXPECT_FALSE(IsWindow(control));
         },
         false},
    };
    for (const Holder& holder : holders) {
        for (const Ending& ending : endings) {
            if (ending.needsFocusRule && !holder.endsWithFocus)
                continue;
            SCOPED_TRACE(std::string(holder.name) + ", " + ending.name);
            SetUp();
            answerMessageBoxes([](HWND, std::string_view, std::string_view, UINT) { return IDOK; });
            HWND control = item(holder.id);
            holder.take(*this);
            pump();
            passTime(300, dialog);
            ASSERT_EQ(GetCapture(), control);

            ending.end(*this, holder, control);
            pump();
            EXPECT_EQ(GetCapture(), nullptr);
            if (IsWindow(control))
                holder.showsLetGo(*this, control);
            // No repeat is left to fall due.
            advanceClock(1000);
            MSG message;
            EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_SYSTIMER, WM_SYSTIMER, PM_NOREMOVE));

            commands.clear();
            HWND intro = item(sampleIntroCheckId);
            winsys::postMousePress(intro, false, clientPointOnScreen(intro, 2, 2));
            winsys::postMouseRelease(intro, clientPointOnScreen(intro, 2, 2));
            pump();
            EXPECT_NE(std::find(commands.begin(), commands.end(), std::make_pair(sampleIntroCheckId, 0)),
                      commands.end());
            EXPECT_EQ(GetCapture(), nullptr);
            TearDown();
        }
    }
}

TEST_F(HoldTest, AReleaseReachesTheControlHoldingTheMouseThoughItWasDisabledMeanwhile)
{
    HWND list = item(sampleListId);
    winsys::postMousePress(list, false, clientPointOnScreen(list, 10, 4));
    pump();
    ASSERT_EQ(GetCapture(), list);
    // Disabled by its style alone, which leaves the modes it is in.
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | static_cast<LONG>(WS_DISABLED));
    EXPECT_TRUE(winsys::postMouseRelease(list, clientPointOnScreen(list, 10, 4)));
    pump();
    EXPECT_EQ(GetCapture(), nullptr);
    // A press on a disabled control that holds nothing goes nowhere.
    EXPECT_FALSE(winsys::postMousePress(list, false, clientPointOnScreen(list, 10, 4)));
}

} // namespace
