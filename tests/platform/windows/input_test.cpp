// The screen's input as the window system queues it, and the buttons of a dialog under keys and
// the mouse held down: a key that repeats, Space held on a button, a press that leaves, the
// mouse captured.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace windows_test;

namespace {

std::vector<std::pair<int, int>> commands; // (id, notification)

INT_PTR recordingProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return message == WM_INITDIALOG;
}

// The fields of a key message's lParam.
struct KeyParam {
    unsigned repeatCount;
    unsigned scanCode;
    bool extended;
    bool wasDown;
    bool released;
    bool operator==(const KeyParam&) const = default;
};

KeyParam fieldsOf(LPARAM lParam)
{
    auto bits = static_cast<DWORD>(lParam);
    return {bits & 0xFFFF, (bits >> 16) & 0xFF, ((bits >> 24) & 1) != 0, ((bits >> 30) & 1) != 0,
            ((bits >> 31) & 1) != 0};
}

struct KeyMessage {
    UINT message;
    WPARAM key;
    KeyParam param;
    bool operator==(const KeyMessage&) const = default;
};

void PrintTo(const KeyMessage& m, std::ostream* out)
{
    *out << std::hex << m.message << " key " << m.key << " count " << m.param.repeatCount << " scan "
         << m.param.scanCode << (m.param.extended ? " extended" : "") << (m.param.wasDown ? " was-down" : "")
         << (m.param.released ? " released" : "");
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
        commands.clear();
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    }
    void TearDown() override { windows_test::reset(); }

    // Runs what was posted, as the dialog's loop would.
    void pump() const { runQueued(dialog); }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    // The screen's keyboard: a key held down, the screen repeating it, and let go.
    void holdKey(WPARAM key, int repeats = 3) const
    {
        for (int press = 0; press <= repeats; ++press)
            winsys::postKeyPress(dialog, key, false, key == VK_SPACE ? u" " : u"");
    }
    void releaseKey(WPARAM key) const { winsys::postKeyRelease(dialog, key, false); }

    // The screen's mouse, at a point of a window's client area.
    static POINT onScreen(HWND window, int x = 2, int y = 2) { return clientPointOnScreen(window, x, y); }

    static LRESULT state(HWND button) { return SendMessageA(button, BM_GETSTATE, 0, 0); }

    HWND dialog = nullptr;
    ScriptedDisplay display;
};

TEST_F(InputTest, KeyMessagesCarryTheScanCodeAndTheRepeatAndReleaseFlags)
{
    const struct {
        const char* name;
        WPARAM key;
        bool extended;
        std::u16string typed;
        unsigned scanCode;
    } cases[] = {
        {"Space types a blank", VK_SPACE, false, u" ", 0x39},
        {"a digit types itself", '2', false, u"2", 0x03},
        {"a letter types itself", 'Q', false, u"q", 0x10},
        {"Down on the arrow block is extended", VK_DOWN, true, u"", 0x50},
        {"the keypad's Enter is extended", VK_RETURN, true, u"", 0x1C},
        {"a character without a key of its own", VK_PACKET, false, u"\u00e9", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Posted to the window with no focus in it, so that they stay the window's.
        SetFocus(nullptr);
        for (int press = 0; press < 4; ++press)
            winsys::postKeyPress(dialog, c.key, c.extended, c.typed);
        winsys::postKeyRelease(dialog, c.key, c.extended);

        std::vector<KeyMessage> expected;
        for (int press = 0; press < 4; ++press) {
            KeyParam param{1, c.scanCode, c.extended, press > 0, false};
            expected.push_back({WM_KEYDOWN, c.key, param});
            if (!c.typed.empty())
                expected.push_back({WM_CHAR, static_cast<WPARAM>(c.typed[0]), param});
        }
        expected.push_back({WM_KEYUP, c.key, {1, c.scanCode, c.extended, true, true}});
        std::vector<KeyMessage> queued;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            EXPECT_EQ(message.hwnd, dialog);
            queued.push_back({message.message, message.wParam, fieldsOf(message.lParam)});
        }
        EXPECT_EQ(queued, expected);
    }
}

TEST_F(InputTest, AKeyPressedAgainAfterItsReleaseOrAfterTheKeyboardWasLostIsNoRepeat)
{
    SetFocus(nullptr);
    winsys::postKeyPress(dialog, VK_TAB, false, u"");
    winsys::postKeyRelease(dialog, VK_TAB, false);
    winsys::postKeyPress(dialog, VK_TAB, false, u"");
    winsys::forgetKeysHeld();
    winsys::postKeyPress(dialog, VK_TAB, false, u"");
    std::vector<bool> wasDown;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_KEYDOWN)
            wasDown.push_back(fieldsOf(message.lParam).wasDown);
    EXPECT_EQ(wasDown, (std::vector<bool>{false, false, false}));
}

TEST_F(InputTest, SpaceHeldOnAButtonClicksItOnceAtTheRelease)
{
    for (int id : {sampleCursorCheckId, sampleSoundCheckId, sampleIntroCheckId, IDOK, IDCANCEL}) {
        SCOPED_TRACE(id);
        HWND button = item(id);
        SetFocus(button);
        LRESULT check = SendMessageA(button, BM_GETCHECK, 0, 0);
        commands.clear();
        holdKey(VK_SPACE, 15);
        pump();
        EXPECT_TRUE(state(button) & BST_PUSHED);
        EXPECT_EQ(GetCapture(), button);
        EXPECT_TRUE(commands.empty());
        releaseKey(VK_SPACE);
        pump();
        EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{id, BN_CLICKED}}));
        EXPECT_FALSE(state(button) & BST_PUSHED);
        EXPECT_EQ(GetCapture(), nullptr);
        // A check box turned over once; a push button has no check.
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0) != check, id != IDOK && id != IDCANCEL);
    }
}

TEST_F(InputTest, ASpaceTheButtonDidNotSeePressedOrThatLostItsButtonClicksNothing)
{
    HWND cursor = item(sampleCursorCheckId);
    const struct {
        const char* name;
        bool pressed;
        std::function<void()> between;
    } cases[] = {
        // Space went down while the focus was elsewhere, or before the dialog opened.
        {"a release without its press", false, [] {}},
        {"the focus moved away", true, [&] { SetFocus(item(sampleSoundCheckId)); }},
        {"the capture taken away", true, [&] { SetCapture(dialog); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(cursor);
        if (c.pressed)
            holdKey(VK_SPACE);
        pump();
        c.between();
        EXPECT_FALSE(state(cursor) & BST_PUSHED);
        releaseKey(VK_SPACE);
        pump();
        EXPECT_TRUE(commands.empty());
        EXPECT_EQ(SendMessageA(cursor, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        ReleaseCapture();
    }
}

TEST_F(InputTest, AMousePressClicksWhereItIsReleasedAndShowsPushedOnlyWithThePointerOnTheButton)
{
    HWND check = item(sampleIntroCheckId);
    winsys::postMousePress(check, false, onScreen(check));
    pump();
    EXPECT_EQ(GetCapture(), check);
    EXPECT_EQ(GetFocus(), check);
    EXPECT_TRUE(state(check) & BST_PUSHED);
    // Off the button it comes up; back on it, it goes down again.
    winsys::postMouseMove(check, onScreen(check, 500, 2));
    pump();
    EXPECT_FALSE(state(check) & BST_PUSHED);
    winsys::postMouseMove(check, onScreen(check, 5, 3));
    pump();
    EXPECT_TRUE(state(check) & BST_PUSHED);
    winsys::postMouseRelease(check, onScreen(check, 5, 3));
    pump();
    EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{sampleIntroCheckId, BN_CLICKED}}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Released off the button: no click.
    commands.clear();
    winsys::postMousePress(check, false, onScreen(check));
    winsys::postMouseRelease(check, onScreen(check, 500, 2));
    pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(state(check) & BST_PUSHED);
}

TEST_F(InputTest, TheMouseGoesToTheWindowThatCapturedIt)
{
    HWND list = item(sampleListId);
    HWND check = item(sampleCursorCheckId);
    SetCapture(list);
    // A press over the check box goes to the list, in the list's client coordinates.
    POINT point = onScreen(check, 3, 4);
    winsys::postMousePress(check, false, point);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, list);
    EXPECT_EQ(message.message, WM_LBUTTONDOWN);
    POINT listOrigin = onScreen(list, 0, 0);
    EXPECT_EQ(GET_X_LPARAM(message.lParam), point.x - listOrigin.x);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), point.y - listOrigin.y);
    // Without the capture, a press on the list's scroll bar is one on its frame, on the screen.
    ReleaseCapture();
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    POINT onBar{bar.rcScrollBar.left + 3, bar.rcScrollBar.top + 40};
    winsys::postMousePress(list, false, onBar);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(HTVSCROLL));
    EXPECT_EQ(GET_X_LPARAM(message.lParam), onBar.x);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), onBar.y);
}

} // namespace
