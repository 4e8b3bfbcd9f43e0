// The screen's input as the window system queues it, and the buttons of a dialog under keys and
// the mouse held down: a key that repeats, Space held on a button, a press that leaves, the
// mouse captured.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/dialog_commands.h"
#include "tests/platform/windows/keyboard_keys.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace windows_test;

namespace {

// Keys of a PC keyboard: virtual key, scan code, extended.
const winsys::KeyStroke digitThree{'3', 0x04, false};
const winsys::KeyStroke letterQ{'Q', 0x10, false};
const winsys::KeyStroke noKey{VK_PACKET, 0, false};

// The fields of a key message's lParam.
struct KeyParam {
    unsigned repeatCount;
    unsigned scanCode;
    bool extended;
    bool altDown;
    bool wasDown;
    bool released;
    bool operator==(const KeyParam&) const = default;
};

KeyParam fieldsOf(LPARAM lParam)
{
    auto bits = static_cast<DWORD>(lParam);
    return {bits & 0xFFFF,           (bits >> 16) & 0xFF,        ((bits >> 24) & 1) != 0,
            ((bits >> 29) & 1) != 0, ((bits >> 30) & 1) != 0, ((bits >> 31) & 1) != 0};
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
         << m.param.scanCode << (m.param.extended ? " extended" : "") << (m.param.altDown ? " alt" : "")
         << (m.param.wasDown ? " was-down" : "") << (m.param.released ? " released" : "");
}

// The key messages a loop takes off the queue now, in order.
std::vector<KeyMessage> takeKeyMessages()
{
    std::vector<KeyMessage> taken;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        taken.push_back({message.message, message.wParam, fieldsOf(message.lParam)});
    return taken;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { dialog = startSampleDialog(); }
    void TearDown() override { windows_test::reset(); }

    // Runs what was posted, as the dialog's loop would.
    void pump() const { runQueued(dialog); }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    // The screen's keyboard.
    void press(const winsys::KeyStroke& key, std::u16string_view typed = u"",
               std::optional<winsys::ModifierKeys> modifiers = std::nullopt) const
    {
        winsys::postKeyPress(dialog, key, typed, modifiers);
    }
    void release(const winsys::KeyStroke& key, std::optional<winsys::ModifierKeys> modifiers = std::nullopt) const
    {
        winsys::postKeyRelease(dialog, key, modifiers);
    }
    // A key held down, the screen repeating it, and let go.
    void holdKey(WPARAM key, int repeats = 3) const
    {
        for (int again = 0; again <= repeats; ++again)
            press({key}, key == VK_SPACE ? u" " : u"");
    }
    void releaseKey(WPARAM key) const { release({key}); }
    // The screen's report, as its window becomes active, that no key is down: the keys a case
    // pressed count as up for the next.
    void letGoOfEveryKey() const
    {
        winsys::postWindowActivated(dialog, WA_ACTIVE, std::vector<winsys::KeyStroke>{});
        pump();
    }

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
        winsys::KeyStroke key;
        std::u16string typed;
        // A character typed without a key is no key held: its presses are never repeats.
        bool held;
    } cases[] = {
        {"Space types a blank", spaceKey, u" ", true},
        {"a digit types itself", {'2', 0x03, false}, u"2", true},
        {"a letter types itself", letterQ, u"q", true},
        {"Down on the arrow block is extended", {VK_DOWN, 0x50, true}, u"", true},
        {"the keypad's Enter is extended", {VK_RETURN, 0x1C, true}, u"", true},
        {"a character without a key of its own", noKey, u"\u00e9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Posted to the window with no focus in it, so that they stay the window's.
        SetFocus(nullptr);
        for (int again = 0; again < 4; ++again)
            press(c.key, c.typed);
        release(c.key);

        std::vector<KeyMessage> expected;
        for (int again = 0; again < 4; ++again) {
            KeyParam param{1, c.key.scanCode, c.key.extended, false, c.held && again > 0, false};
            expected.push_back({WM_KEYDOWN, c.key.key, param});
            if (!c.typed.empty())
                expected.push_back({WM_CHAR, static_cast<WPARAM>(c.typed[0]), param});
        }
        expected.push_back({WM_KEYUP, c.key.key, {1, c.key.scanCode, c.key.extended, false, true, true}});
        EXPECT_EQ(takeKeyMessages(), expected);
    }
}

TEST_F(InputTest, APressIsARepeatOnlyWhileThatVeryKeyIsDown)
{
    enum class Step { Press, Release, KeyboardLost };
    const struct {
        const char* name;
        std::vector<std::pair<Step, winsys::KeyStroke>> steps;
        // The previous-state flag of each press, in order.
        std::vector<bool> wasDown;
    } cases[] = {
        {"held", {{Step::Press, tabKey}, {Step::Press, tabKey}}, {false, true}},
        {"pressed again after its release",
         {{Step::Press, tabKey}, {Step::Release, tabKey}, {Step::Press, tabKey}},
         {false, false}},
        {"pressed again after the keyboard was lost",
         {{Step::Press, tabKey}, {Step::KeyboardLost, {}}, {Step::Press, tabKey}},
         {false, false}},
        {"the left Shift, then the right one", {{Step::Press, leftShift}, {Step::Press, rightShift}}, {false, false}},
        {"two characters without keys, typed fast", {{Step::Press, noKey}, {Step::Press, noKey}}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(nullptr);
        for (const auto& [step, key] : c.steps) {
            if (step == Step::Press)
                press(key, key.key == VK_PACKET ? u"\u00e9" : u"");
            else if (step == Step::Release)
                release(key);
            else
                winsys::postWindowDeactivated(dialog, false);
        }
        std::vector<bool> wasDown;
        for (const KeyMessage& message : takeKeyMessages())
            if (message.message == WM_KEYDOWN)
                wasDown.push_back(message.param.wasDown);
        EXPECT_EQ(wasDown, c.wasDown);
        letGoOfEveryKey();
    }
}

TEST_F(InputTest, AKeyLetGoInAnotherWindowCountsAsReleased)
{
    const struct {
        const char* name;
        // Whether the program took Shift's press before it was let go elsewhere.
        bool takenBefore;
        // Whether the screen saw the window lose the keyboard; else only the next key tells, by the
        // modifiers the keyboard reports with it.
        bool lossSeen;
    } cases[] = {
        {"the loss seen after Shift was taken", true, true},
        {"the loss seen while Shift was still queued", false, true},
        {"back before the screen saw the loss", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(item(IDOK));
        press(leftShift, u"", winsys::ModifierKeys{});
        if (c.takenBefore) {
            pump();
            EXPECT_LT(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
        }
        // Shift+Alt+Tab: another program's window takes the keyboard, and Shift comes up there;
        // then the dialog is active again.
        if (c.lossSeen) {
            winsys::postWindowDeactivated(dialog, false);
            pump();
            EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
            winsys::postWindowActivated(dialog, WA_ACTIVE, std::nullopt);
        }
        // Back in the dialog, Tab goes forwards, and Shift's next press is a press.
        press(tabKey, u"", winsys::ModifierKeys{});
        release(tabKey, winsys::ModifierKeys{});
        pump();
        EXPECT_EQ(GetFocus(), item(IDCANCEL));
        EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
        SetFocus(nullptr);
        press(leftShift);
        std::vector<KeyMessage> taken = takeKeyMessages();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_FALSE(taken[0].param.wasDown);
        release(leftShift);
        pump();
    }
}

TEST_F(InputTest, AnAltLetGoElsewhereMakesTheNextKeysNoSystemKeys)
{
    SetFocus(nullptr);
    // Alt+Tab away and back: Alt's release went to the other window.
    press(leftAlt, u"", winsys::ModifierKeys{});
    press(digitThree, u"3", winsys::ModifierKeys{});
    std::vector<UINT> kinds;
    for (const KeyMessage& message : takeKeyMessages())
        kinds.push_back(message.message);
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_SYSKEYDOWN, WM_KEYDOWN, WM_CHAR}));
    EXPECT_GE(GetKeyState(static_cast<int>(VK_MENU)), 0);
}

TEST_F(InputTest, ShiftTabsTypedAheadFindShiftAsItWasWhenTheyWereTyped)
{
    // Typed while the program is busy; it takes them all after Shift is up again.
    SetFocus(item(IDOK));
    press(leftShift);
    for (int times = 0; times < 2; ++times) {
        press(tabKey);
        release(tabKey);
    }
    release(leftShift);
    pump();
    // Backwards from OK: the last tab stop, then the one before it.
    EXPECT_EQ(GetFocus(), item(sampleCursorCheckId));
    EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
}

TEST_F(InputTest, KeysHeldAsTheDialogGetsTheKeyboardCountAsDown)
{
    const struct {
        const char* name;
        // How the program hears of Shift held in: the keys down as the dialog became active, or the
        // modifiers the keyboard reports with the Tab.
        bool fromActivation;
        // The Shift pressed and let go next: the key reported down, or, for a Shift only the
        // modifiers told of, either.
        winsys::KeyStroke nextShift;
    } cases[] = {{"the keys down as the dialog became active", true, leftShift},
                 {"the modifiers reported with Tab", false, rightShift}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(item(IDOK));
        // Shift pressed while another program's window had the keyboard, and still held.
        winsys::postWindowDeactivated(dialog, false);
        winsys::postWindowActivated(dialog, WA_ACTIVE,
                                    c.fromActivation ? std::optional(std::vector{leftShift}) : std::nullopt);
        std::optional<winsys::ModifierKeys> shiftDown;
        if (!c.fromActivation)
            shiftDown = winsys::ModifierKeys{true, false, false};
        press(tabKey, u"", shiftDown);
        release(tabKey, shiftDown);
        pump();
        EXPECT_EQ(GetFocus(), GetNextDlgTabItem(dialog, item(IDOK), TRUE));
        EXPECT_LT(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
        // Shift's next press is a repeat, and its release lets it go.
        SetFocus(nullptr);
        press(c.nextShift);
        release(c.nextShift);
        std::vector<KeyMessage> taken = takeKeyMessages();
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_TRUE(taken[0].param.wasDown);
        EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
    }
}

TEST_F(InputTest, TheKeysDownAsTheDialogBecomesActiveAreTheOnlyKeysDown)
{
    SetFocus(nullptr);
    press(letterQ, u"q");
    press(leftControl);
    // Ctrl let go, and Alt pressed with Q still held, while another program had the keyboard.
    winsys::postWindowDeactivated(dialog, false);
    winsys::postWindowActivated(dialog, WA_ACTIVE, std::vector{leftAlt, letterQ});
    press(letterQ, u"q");
    std::vector<KeyMessage> taken = takeKeyMessages();
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[3], (KeyMessage{WM_SYSKEYDOWN, 'Q', {1, letterQ.scanCode, false, true, true, false}}));
    EXPECT_GE(GetKeyState(static_cast<int>(VK_CONTROL)), 0);
    EXPECT_LT(GetKeyState(static_cast<int>(VK_MENU)), 0);
}

TEST_F(InputTest, KeysTypedBeforeTheDialogLostTheKeyboardKeepTheKeysTheyWereTypedWith)
{
    SetFocus(item(IDOK));
    press(leftShift);
    press(tabKey);
    release(tabKey);
    // Shift let go in the other program's window, and the dialog back without a key down.
    winsys::postWindowDeactivated(dialog, false);
    winsys::postWindowActivated(dialog, WA_ACTIVE, std::vector<winsys::KeyStroke>{});
    pump();
    EXPECT_EQ(GetFocus(), GetNextDlgTabItem(dialog, item(IDOK), TRUE));
    EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
}

TEST_F(InputTest, ShiftIsLetUpAroundAKeypadDigitItMakesAMovementKeyUnderNumLock)
{
    // Keypad 2 as Windows names it: Num Lock on with Shift up, Num Lock on with Shift down (Shift
    // lifted), Num Lock off.
    const winsys::KeyStroke keypadDigit{VK_NUMPAD2, 0x50, false};
    const winsys::KeyStroke keypadMovement{VK_DOWN, 0x50, false, true};
    const winsys::KeyStroke keypadWithoutNumLock{VK_DOWN, 0x50, false};
    enum class Step { Press, Release };
    struct Taken {
        UINT message;
        WPARAM key;
        unsigned scanCode;
        bool wasDown;
        bool operator==(const Taken&) const = default;
    };
    const struct {
        const char* name;
        // Each with Shift as the keyboard reports it then: down from Shift's press to its release.
        std::vector<std::pair<Step, winsys::KeyStroke>> steps;
        std::vector<Taken> messages;
        // GetKeyState(VK_SHIFT) while the movement key is down.
        bool shiftDownMeanwhile;
    } cases[] = {
        {"Shift let go after the key, which repeats",
         {{Step::Press, leftShift},
          {Step::Press, keypadMovement},
          {Step::Press, keypadMovement},
          {Step::Release, keypadMovement},
          {Step::Release, leftShift}},
         {{WM_KEYDOWN, VK_SHIFT, 0x2A, false},
          {WM_KEYUP, VK_SHIFT, 0x2A, true},
          {WM_KEYDOWN, VK_DOWN, 0x50, false},
          {WM_KEYDOWN, VK_DOWN, 0x50, true},
          {WM_KEYUP, VK_DOWN, 0x50, true},
          {WM_KEYDOWN, VK_SHIFT, 0x2A, false},
          {WM_KEYUP, VK_SHIFT, 0x2A, true}},
         false},
        {"Shift let go first: the key comes up as the digit",
         {{Step::Press, leftShift},
          {Step::Press, keypadMovement},
          {Step::Release, leftShift},
          {Step::Release, keypadDigit}},
         {{WM_KEYDOWN, VK_SHIFT, 0x2A, false},
          {WM_KEYUP, VK_SHIFT, 0x2A, true},
          {WM_KEYDOWN, VK_DOWN, 0x50, false},
          {WM_KEYUP, VK_SHIFT, 0x2A, true},
          {WM_KEYUP, VK_NUMPAD2, 0x50, true}},
         false},
        {"the right Shift",
         {{Step::Press, rightShift},
          {Step::Press, keypadMovement},
          {Step::Release, keypadMovement},
          {Step::Release, rightShift}},
         {{WM_KEYDOWN, VK_SHIFT, 0x36, false},
          {WM_KEYUP, VK_SHIFT, 0x36, true},
          {WM_KEYDOWN, VK_DOWN, 0x50, false},
          {WM_KEYUP, VK_DOWN, 0x50, true},
          {WM_KEYDOWN, VK_SHIFT, 0x36, false},
          {WM_KEYUP, VK_SHIFT, 0x36, true}},
         false},
        {"Num Lock off: Shift stays down",
         {{Step::Press, leftShift},
          {Step::Press, keypadWithoutNumLock},
          {Step::Release, keypadWithoutNumLock},
          {Step::Release, leftShift}},
         {{WM_KEYDOWN, VK_SHIFT, 0x2A, false},
          {WM_KEYDOWN, VK_DOWN, 0x50, false},
          {WM_KEYUP, VK_DOWN, 0x50, true},
          {WM_KEYUP, VK_SHIFT, 0x2A, true}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(nullptr);
        bool shiftHeld = false;
        for (const auto& [step, key] : c.steps) {
            if (key.key == VK_SHIFT)
                shiftHeld = step == Step::Press;
            winsys::ModifierKeys reported{shiftHeld, false, false};
            if (step == Step::Press)
                press(key, u"", reported);
            else
                release(key, reported);
        }
        std::vector<Taken> taken;
        std::optional<bool> shiftDownMeanwhile;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            KeyParam param = fieldsOf(message.lParam);
            taken.push_back({message.message, message.wParam, param.scanCode, param.wasDown});
            if (message.message == WM_KEYDOWN && message.wParam == VK_DOWN && !shiftDownMeanwhile)
                shiftDownMeanwhile = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
        }
        EXPECT_EQ(taken, c.messages);
        EXPECT_EQ(shiftDownMeanwhile, c.shiftDownMeanwhile);
        for (WPARAM key : {VK_SHIFT, VK_DOWN, VK_NUMPAD2})
            EXPECT_GE(GetKeyState(static_cast<int>(key)), 0) << key;
    }
}

TEST_F(InputTest, KeysWithAltAreTheSystemsAndSayThatAltIsDown)
{
    enum class Step { Press, Release };
    using Steps = std::vector<std::tuple<Step, winsys::KeyStroke, std::u16string>>;
    const struct {
        const char* name;
        Steps steps;
        // Message, key, Alt down, previous state.
        std::vector<std::tuple<UINT, WPARAM, bool, bool>> messages;
    } cases[] = {
        {"Alt alone",
         Steps{{Step::Press, leftAlt, u""}, {Step::Release, leftAlt, u""}},
         {{WM_SYSKEYDOWN, VK_MENU, true, false}, {WM_SYSKEYUP, VK_MENU, false, true}}},
        {"Alt held",
         Steps{{Step::Press, rightAlt, u""}, {Step::Press, rightAlt, u""}},
         {{WM_SYSKEYDOWN, VK_MENU, true, false}, {WM_SYSKEYDOWN, VK_MENU, true, true}}},
        {"Alt+3",
         Steps{{Step::Press, leftAlt, u""},
               {Step::Press, digitThree, u"3"},
               {Step::Release, digitThree, u""},
               {Step::Release, leftAlt, u""}},
         {{WM_SYSKEYDOWN, VK_MENU, true, false},
          {WM_SYSKEYDOWN, '3', true, false},
          {WM_SYSCHAR, '3', true, false},
          {WM_SYSKEYUP, '3', true, true},
          {WM_SYSKEYUP, VK_MENU, false, true}}},
        {"3 let go after Alt",
         Steps{{Step::Press, leftAlt, u""},
               {Step::Press, digitThree, u"3"},
               {Step::Release, leftAlt, u""},
               {Step::Release, digitThree, u""}},
         {{WM_SYSKEYDOWN, VK_MENU, true, false},
          {WM_SYSKEYDOWN, '3', true, false},
          {WM_SYSCHAR, '3', true, false},
          {WM_SYSKEYUP, VK_MENU, false, true},
          {WM_KEYUP, '3', false, true}}},
        {"F10 alone", Steps{{Step::Press, functionTen, u""}, {Step::Release, functionTen, u""}},
         {{WM_SYSKEYDOWN, VK_F10, false, false}, {WM_SYSKEYUP, VK_F10, false, true}}},
        {"Ctrl and Alt together type characters (AltGr)",
         Steps{{Step::Press, leftControl, u""},
               {Step::Press, rightAlt, u""},
               {Step::Press, letterQ, u"@"},
               {Step::Release, letterQ, u""},
               {Step::Release, rightAlt, u""},
               {Step::Release, leftControl, u""}},
         {{WM_KEYDOWN, VK_CONTROL, false, false},
          {WM_KEYDOWN, VK_MENU, true, false},
          {WM_KEYDOWN, 'Q', true, false},
          {WM_CHAR, '@', true, false},
          {WM_KEYUP, 'Q', true, true},
          {WM_KEYUP, VK_MENU, false, true},
          {WM_KEYUP, VK_CONTROL, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(nullptr);
        for (const auto& [step, key, typed] : c.steps) {
            if (step == Step::Press)
                press(key, typed);
            else
                release(key);
        }
        std::vector<std::tuple<UINT, WPARAM, bool, bool>> taken;
        for (const KeyMessage& message : takeKeyMessages())
            taken.emplace_back(message.message, message.key, message.param.altDown, message.param.wasDown);
        EXPECT_EQ(taken, c.messages);
        letGoOfEveryKey();
    }
}

TEST_F(InputTest, AltWithACharacterIsTheMnemonicOfAControlAndNothingElse)
{
    HWND list = item(sampleListId);
    for (const char16_t* line : {u"1024 x 768", u"1280 x 1024", u"3440 x 1440"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SetFocus(list);
    heardCommands.clear();
    auto typeWithAlt = [&](const winsys::KeyStroke& key, std::u16string_view typed) {
        press(leftAlt);
        press(key, typed);
        release(key);
        release(leftAlt);
        pump();
    };
    // No control has 3 as its mnemonic: the list keeps its line.
    typeWithAlt(digitThree, u"3");
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_TRUE(heardCommands.empty());
    // Without Alt, 3 chooses the line that begins with it.
    press(digitThree, u"3");
    release(digitThree);
    pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);

    // A check box's mnemonic clicks it; a label's gives the focus to the control after it.
    SetWindowTextW(item(sampleCursorCheckId), u"&Hardware cursor");
    SetWindowTextW(item(sampleLabelId), u"&Video mode:");
    heardCommands.clear();
    typeWithAlt({'H', 0x23, false}, u"h");
    EXPECT_EQ(GetFocus(), item(sampleCursorCheckId));
    EXPECT_EQ(SendMessageA(item(sampleCursorCheckId), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(heardCommands,
              (std::vector<std::pair<int, int>>{{sampleListId, LBN_KILLFOCUS}, {sampleCursorCheckId, BN_CLICKED}}));
    SetFocus(item(IDOK));
    typeWithAlt({'V', 0x2F, false}, u"v");
    // The label stands after the list in the template: the hardware cursor box follows it.
    EXPECT_EQ(GetFocus(), item(sampleCursorCheckId));
}

TEST_F(InputTest, SpaceHeldOnAButtonClicksItOnceAtTheRelease)
{
    for (int id : {sampleCursorCheckId, sampleSoundCheckId, sampleIntroCheckId, IDOK, IDCANCEL}) {
        SCOPED_TRACE(id);
        HWND button = item(id);
        SetFocus(button);
        LRESULT check = SendMessageA(button, BM_GETCHECK, 0, 0);
        heardCommands.clear();
        holdKey(VK_SPACE, 15);
        pump();
        EXPECT_TRUE(state(button) & BST_PUSHED);
        EXPECT_EQ(GetCapture(), button);
        EXPECT_TRUE(heardCommands.empty());
        releaseKey(VK_SPACE);
        pump();
        EXPECT_EQ(heardCommands, (std::vector<std::pair<int, int>>{{id, BN_CLICKED}}));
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
        EXPECT_TRUE(heardCommands.empty());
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
    EXPECT_EQ(heardCommands, (std::vector<std::pair<int, int>>{{sampleIntroCheckId, BN_CLICKED}}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Released off the button: no click.
    heardCommands.clear();
    winsys::postMousePress(check, false, onScreen(check));
    winsys::postMouseRelease(check, onScreen(check, 500, 2));
    pump();
    EXPECT_TRUE(heardCommands.empty());
    EXPECT_FALSE(state(check) & BST_PUSHED);
}

TEST_F(InputTest, TheMouseGoesToTheWindowThatCapturedIt)
{
    HWND list = item(sampleListId);
    HWND check = item(sampleCursorCheckId);
    // More lines than the list shows: it has its scroll bar.
    for (int line = 0; line < 12; ++line)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"1024 x 768"));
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
