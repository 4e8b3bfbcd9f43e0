// The mouse as the window system reports it: the buttons and keys held in every mouse message, the
// right and middle buttons, the pointer leaving a window that asked to hear of it, and buttons
// drawn hot while the pointer is over them.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/mouse_tracking.h"
#include "platform/windows/points.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/dialog_commands.h"
#include "tests/platform/windows/keyboard_keys.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace windows_test;

namespace {

// The table's rows reach into the fixture, so its members are public.
class MouseTest : public ::testing::Test {
public:
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
        heardCommands.clear();
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, commandRecordingProc, 0);
        list = item(sampleListId);
    }
    void TearDown() override { windows_test::reset(); }

    HWND item(int id) const { return GetDlgItem(dialog, id); }
    // Runs what was posted, as the dialog's loop would.
    void pump() const { runQueued(dialog); }

    // The pointer moved to a point of a window's client area, with no button held.
    static void moveOver(HWND window, int x = 3, int y = 3)
    {
        winsys::postMouseMove(window, clientPointOnScreen(window, x, y));
    }

    // The messages queued now, taken off the queue without being handled.
    static std::vector<MSG> takeQueued()
    {
        std::vector<MSG> taken;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            taken.push_back(message);
        return taken;
    }

    // The scroll bar of the list, on the screen.
    RECT listBar() const
    {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        EXPECT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
        return bar.rcScrollBar;
    }

    static LRESULT state(HWND button) { return SendMessageA(button, BM_GETSTATE, 0, 0); }

    HWND dialog = nullptr;
    HWND list = nullptr;
    ScriptedDisplay display;
};

TEST_F(MouseTest, MouseMessagesCarryTheButtonsHeldAndShiftAndCtrl)
{
    enum class Event { Press, DoubleClick, Move, Release, Wheel };
    using winsys::ModifierKeys;
    using winsys::MouseButton;
    const struct {
        const char* name;
        Event event;
        MouseButton button;
        // As the display reports them.
        winsys::MouseKeys keys;
        // Pressed on the keyboard before, through the screen's input, and taken by the program.
        std::vector<winsys::KeyStroke> keysDown;
        UINT message;
        WPARAM keysParam;
    } cases[] = {
        {"a click with Shift", Event::Press, MouseButton::Left, {MK_LBUTTON, ModifierKeys{true, false, false}}, {},
         WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
        {"a click with Shift held on the keyboard, the display saying nothing of it", Event::Press,
         MouseButton::Left, {MK_LBUTTON, {}}, {leftShift}, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
        {"a click as the keyboard reports it, Shift let go elsewhere", Event::Press, MouseButton::Left,
         {MK_LBUTTON, ModifierKeys{}}, {leftShift}, WM_LBUTTONDOWN, MK_LBUTTON},
        {"a press of the left with the right held and Ctrl", Event::Press, MouseButton::Left,
         {MK_LBUTTON | MK_RBUTTON, ModifierKeys{false, true, false}}, {}, WM_LBUTTONDOWN,
         MK_LBUTTON | MK_RBUTTON | MK_CONTROL},
        {"a press whose report leaves its own button out", Event::Press, MouseButton::Right, {}, {}, WM_RBUTTONDOWN,
         MK_RBUTTON},
        {"a move with the middle button and Ctrl on the keyboard", Event::Move, MouseButton::Left,
         {MK_MBUTTON, {}}, {leftControl}, WM_MOUSEMOVE, MK_MBUTTON | MK_CONTROL},
        {"a move with nothing held", Event::Move, MouseButton::Left, {0, ModifierKeys{}}, {}, WM_MOUSEMOVE, 0},
        {"the left let go, the right still held", Event::Release, MouseButton::Left,
         {MK_RBUTTON, ModifierKeys{true, false, false}}, {}, WM_LBUTTONUP, MK_RBUTTON | MK_SHIFT},
        {"a release whose report still holds its own button", Event::Release, MouseButton::Left,
         {MK_LBUTTON, ModifierKeys{}}, {}, WM_LBUTTONUP, 0},
        {"a double click with Shift and Ctrl", Event::DoubleClick, MouseButton::Left,
         {MK_LBUTTON, ModifierKeys{true, true, false}}, {}, WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT | MK_CONTROL},
        {"a double click of the right button", Event::DoubleClick, MouseButton::Right, {MK_RBUTTON, ModifierKeys{}},
         {}, WM_RBUTTONDBLCLK, MK_RBUTTON},
        {"the wheel with Ctrl", Event::Wheel, MouseButton::Left, {0, ModifierKeys{false, true, false}}, {},
         WM_MOUSEWHEEL, MK_CONTROL},
        {"the wheel with the left button and Shift on the keyboard", Event::Wheel, MouseButton::Left,
         {MK_LBUTTON, {}}, {leftShift}, WM_MOUSEWHEEL, MK_LBUTTON | MK_SHIFT},
    };
    // No focus in the dialog: the keys stay the dialog's.
    SetFocus(nullptr);
    const POINT point = clientPointOnScreen(list, 20, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const winsys::KeyStroke& key : c.keysDown)
            winsys::postKeyPress(dialog, key, u"");
        pump();
        switch (c.event) {
        case Event::Press:
        case Event::DoubleClick:
            winsys::postMousePress(list, c.event == Event::DoubleClick, point, c.button, c.keys);
            break;
        case Event::Move:
            winsys::postMouseMove(list, point, c.keys);
            break;
        case Event::Release:
            winsys::postMouseRelease(list, point, c.button, c.keys);
            break;
        case Event::Wheel:
            winsys::postMouseWheel(list, point, -WHEEL_DELTA, c.keys);
            break;
        }
        std::vector<MSG> taken = takeQueued();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].hwnd, list);
        EXPECT_EQ(taken[0].message, c.message);
        if (c.event == Event::Wheel) {
            // The turn in the high word, the keys in the low word, the point on the screen.
            EXPECT_EQ(LOWORD(taken[0].wParam), c.keysParam);
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(taken[0].wParam), -WHEEL_DELTA);
            EXPECT_EQ(taken[0].lParam, winsys::pointParam(point));
        } else {
            EXPECT_EQ(taken[0].wParam, c.keysParam);
            EXPECT_EQ(taken[0].lParam, winsys::pointParam({20, 30}));
        }
        for (const winsys::KeyStroke& key : c.keysDown)
            winsys::postKeyRelease(dialog, key);
        pump();
    }
}

TEST_F(MouseTest, TheRightAndMiddleButtonsGoWhereTheLeftGoesAndClickNothing)
{
    HWND check = item(sampleCursorCheckId);
    // More lines than the list shows: it has its scroll bar.
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"1024 x 768"));
    for (int line = 0; line < 20; ++line)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"1280 x 1024"));
    const RECT bar = listBar();
    const POINT onBar{bar.left + 5, bar.top + 40};
    const struct {
        const char* name;
        winsys::MouseButton button;
        HWND under;
        POINT point;
        // The window that has captured the mouse, if any.
        HWND capture;
        HWND target;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"the right button on a check box", winsys::MouseButton::Right, check, clientPointOnScreen(check, 4, 5),
         nullptr, check, WM_RBUTTONDOWN, MK_RBUTTON},
        {"the middle button on a check box", winsys::MouseButton::Middle, check, clientPointOnScreen(check, 4, 5),
         nullptr, check, WM_MBUTTONDOWN, MK_MBUTTON},
        {"the right button over a check box, the list holding the mouse", winsys::MouseButton::Right, check,
         clientPointOnScreen(list, 4, 5), list, list, WM_RBUTTONDOWN, MK_RBUTTON},
        {"the right button on the list's scroll bar", winsys::MouseButton::Right, list, onBar, nullptr, list,
         WM_NCRBUTTONDOWN, static_cast<WPARAM>(HTVSCROLL)},
        {"the middle button on the list's scroll bar", winsys::MouseButton::Middle, list, onBar, nullptr, list,
         WM_NCMBUTTONDOWN, static_cast<WPARAM>(HTVSCROLL)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.capture)
            SetCapture(c.capture);
        ASSERT_TRUE(winsys::postMousePress(c.under, false, c.point, c.button));
        std::vector<MSG> taken = takeQueued();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].hwnd, c.target);
        EXPECT_EQ(taken[0].message, c.message);
        EXPECT_EQ(taken[0].wParam, c.wParam);
        ReleaseCapture();
    }

    // Pressed, moved and let go on the check box and the list's scroll bar, the right button turns
    // nothing over, holds nothing and scrolls nothing.
    for (auto [window, point] : {std::pair{check, clientPointOnScreen(check, 4, 5)}, std::pair{list, onBar}}) {
        winsys::postMousePress(window, false, point, winsys::MouseButton::Right);
        winsys::postMouseMove(window, point, {MK_RBUTTON, {}});
        winsys::postMouseRelease(window, point, winsys::MouseButton::Right);
    }
    pump();
    EXPECT_TRUE(heardCommands.empty());
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(state(check) & BST_PUSHED);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // On a disabled control it goes nowhere.
    EnableWindow(check, FALSE);
    EXPECT_FALSE(winsys::postMousePress(check, false, clientPointOnScreen(check, 4, 5), winsys::MouseButton::Right));
    EXPECT_TRUE(takeQueued().empty());
}

// The leaves the list hears of: WM_MOUSELEAVE messages queued for it.
int leavesOf(HWND window, const std::vector<MSG>& queued)
{
    return static_cast<int>(std::count_if(queued.begin(), queued.end(), [&](const MSG& message) {
        return message.hwnd == window && message.message == WM_MOUSELEAVE;
    }));
}

bool trackLeave(HWND window, DWORD flags = TME_LEAVE)
{
    TRACKMOUSEEVENT request{sizeof request, flags, window, 0};
    return TrackMouseEvent(&request) != FALSE;
}

TEST_F(MouseTest, AWindowThatAsksHearsOnceThatThePointerLeftItsClientArea)
{
    const struct {
        const char* name;
        // What happens once the list, under the pointer, has asked to hear of the pointer leaving.
        std::function<void(MouseTest&)> then;
        int leaves;
    } cases[] = {
        {"a move within its client area", [](MouseTest& t) { moveOver(t.list, 30, 40); }, 0},
        {"a move onto another control", [](MouseTest& t) { moveOver(t.item(IDOK)); }, 1},
        {"a move onto a disabled control",
         [](MouseTest& t) {
             EnableWindow(t.item(IDOK), FALSE);
             moveOver(t.item(IDOK));
         },
         1},
        {"a move onto its own scroll bar",
         [](MouseTest& t) {
             RECT bar = t.listBar();
             winsys::postMouseMove(t.list, {bar.left + 3, bar.top + 30});
         },
         1},
        {"a drag off it while it holds the mouse",
         [](MouseTest& t) {
             SetCapture(t.list);
             winsys::postMouseMove(t.list, clientPointOnScreen(t.list, 30, 400), {MK_LBUTTON, {}});
             ReleaseCapture();
         },
         1},
        {"the display reporting the pointer gone from it", [](MouseTest& t) { winsys::postMouseLeave(t.list); }, 1},
        {"the display reporting the pointer gone from the dialog",
         [](MouseTest& t) { winsys::postMouseLeave(t.dialog); }, 1},
        {"the display reporting the pointer gone from another control",
         [](MouseTest& t) { winsys::postMouseLeave(t.item(IDOK)); }, 0},
        {"the request withdrawn, then a move away",
         [](MouseTest& t) {
             EXPECT_TRUE(trackLeave(t.list, TME_LEAVE | TME_CANCEL));
             moveOver(t.item(IDOK));
         },
         0},
        {"a move away, back and away again: the request is done with the first leave",
         [](MouseTest& t) {
             moveOver(t.item(IDOK));
             moveOver(t.list);
             moveOver(t.item(IDOK));
         },
         1},
        {"a second request after the leave",
         [](MouseTest& t) {
             moveOver(t.item(IDOK));
             moveOver(t.list);
             EXPECT_TRUE(trackLeave(t.list));
             moveOver(t.item(IDOK));
         },
         2},
        {"a second request with the pointer elsewhere: the leave comes at once",
         [](MouseTest& t) {
             moveOver(t.item(IDOK));
             EXPECT_TRUE(trackLeave(t.list));
         },
         2},
        {"the list destroyed, then a move away",
         [](MouseTest& t) {
             DestroyWindow(t.list);
             moveOver(t.item(IDOK));
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        moveOver(list);
        takeQueued();
        ASSERT_TRUE(trackLeave(list));
        EXPECT_TRUE(takeQueued().empty());
        c.then(*this);
        std::vector<MSG> queued = takeQueued();
        EXPECT_EQ(leavesOf(list, queued), c.leaves);
        // The leave comes before the move that took the pointer away.
        if (c.leaves > 0) {
            ASSERT_FALSE(queued.empty());
            EXPECT_EQ(queued.front().message, WM_MOUSELEAVE);
        }
        TearDown();
    }
}

TEST_F(MouseTest, ARequestTheWindowSystemDoesNotTrackFails)
{
    moveOver(list);
    const struct {
        const char* name;
        DWORD size;
        DWORD flags;
        HWND window;
    } cases[] = {
        {"the hover", sizeof(TRACKMOUSEEVENT), 0x00000001, list},
        {"the non-client area", sizeof(TRACKMOUSEEVENT), TME_LEAVE | 0x00000010, list},
        {"no leave asked for", sizeof(TRACKMOUSEEVENT), TME_CANCEL, list},
        {"a structure of another size", sizeof(TRACKMOUSEEVENT) - 4, TME_LEAVE, list},
        {"no window", sizeof(TRACKMOUSEEVENT), TME_LEAVE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRACKMOUSEEVENT request{c.size, c.flags, c.window, 0};
        EXPECT_FALSE(TrackMouseEvent(&request));
    }
    EXPECT_FALSE(TrackMouseEvent(nullptr));
    // Nothing is tracked: the pointer leaving tells nobody.
    moveOver(item(IDOK));
    EXPECT_EQ(leavesOf(list, takeQueued()), 0);
}

TEST_F(MouseTest, AButtonIsHotWhileThePointerIsOverItUnlessItIsDisabled)
{
    for (int id : {IDOK, sampleCursorCheckId}) {
        SCOPED_TRACE(id);
        HWND button = item(id);
        auto hot = [&] { return (state(button) & BST_HOT) != 0; };
        moveOver(button);
        pump();
        EXPECT_TRUE(hot());
        moveOver(button, 6, 4);
        pump();
        EXPECT_TRUE(hot());
        // Onto the list: plain again, and hot again once back.
        moveOver(list);
        pump();
        EXPECT_FALSE(hot());
        moveOver(button);
        pump();
        EXPECT_TRUE(hot());
        // The pointer gone from the dialog.
        winsys::postMouseLeave(dialog);
        pump();
        EXPECT_FALSE(hot());

        // Both moves reach the screen before the program handles the first: the button asks to
        // hear of the leave after the pointer has already left.
        moveOver(button);
        moveOver(list);
        pump();
        EXPECT_FALSE(hot());

        // Pressed, the button holds the mouse: off it, it is neither pushed nor hot; back on it,
        // both.
        winsys::postMousePress(button, false, clientPointOnScreen(button, 3, 3));
        pump();
        winsys::postMouseMove(button, clientPointOnScreen(button, 3, 300), {MK_LBUTTON, {}});
        pump();
        EXPECT_EQ(state(button) & (BST_HOT | BST_PUSHED), 0);
        winsys::postMouseMove(button, clientPointOnScreen(button, 3, 3), {MK_LBUTTON, {}});
        pump();
        EXPECT_EQ(state(button) & (BST_HOT | BST_PUSHED), BST_HOT | BST_PUSHED);
        winsys::postMouseRelease(button, clientPointOnScreen(button, 3, 300));
        winsys::postMouseLeave(dialog);
        pump();

        // Disabled, it is hot no more, and not hot again until a move over it once enabled.
        moveOver(button);
        pump();
        ASSERT_TRUE(hot());
        EnableWindow(button, FALSE);
        EXPECT_FALSE(hot());
        moveOver(button, 5, 5);
        pump();
        EXPECT_FALSE(hot());
        EnableWindow(button, TRUE);
        EXPECT_FALSE(hot());
        moveOver(button);
        pump();
        EXPECT_TRUE(hot());
        winsys::postMouseLeave(dialog);
        pump();
    }
}

TEST_F(MouseTest, AGroupBoxIsNeverHot)
{
    HWND group = GetDlgItem(dialog, -1);
    ASSERT_EQ(static_cast<DWORD>(GetWindowLongA(group, GWL_STYLE)) & BS_TYPEMASK, BS_GROUPBOX);
    moveOver(group, 3, 30);
    pump();
    EXPECT_EQ(state(group) & BST_HOT, 0);
}

} // namespace
