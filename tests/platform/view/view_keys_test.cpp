// The view's keys as Windows names them, and the view's windows as they are active or not.

#include "platform/view/virtual_keys.h"
#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "tests/platform/view/view_fixture.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace view_test;
using namespace windows_test;

namespace {

// A key press as the X server's keyboard gives it to Qt, with the key's X key code.
QKeyEvent keyPress(int qtKey, Qt::KeyboardModifiers modifiers, quint32 xKeyCode, const QString& text)
{
    return QKeyEvent(QEvent::KeyPress, qtKey, modifiers, xKeyCode, 0, 0, text);
}

// The expected scan code is the X key code less 8: 58 - 8 = 50 = 0x32 for the key at a US M, 24 -
// 8 = 16 = 0x10 at Q. The virtual key depends on the place as well as on the text. A typed letter
// names the key even where a US keyboard has a sign, as with the M at 47. The last case has a
// letter on neither side, so the key keeps the name of the US sign there, VK_OEM_COMMA, although
// it types ";".
TEST_F(ViewTest, AKeyWhereAUsKeyboardHasALetterIsNamedByTheLetterOrTheSignItTypes)
{
    // X key codes of the evdev numbering: 24 is where a US keyboard has Q, 47 its ";", 58 its M
    // and 59 its ",".
    const struct {
        const char* name;
        int qtKey;
        quint32 xKeyCode;
        QString text;
        WPARAM virtualKey;
        DWORD scanCode;
    } cases[] = {
        {"a US keyboard's M", Qt::Key_M, 58, "m", 'M', 0x32},
        {"a French keyboard's \",\" where a US one has M", Qt::Key_Comma, 58, ",", VK_OEM_COMMA, 0x32},
        {"a French keyboard's A where a US one has Q", Qt::Key_A, 24, "a", 'A', 0x10},
        {"a French keyboard's M where a US one has \";\"", Qt::Key_M, 47, "m", 'M', 0x27},
        {"a French keyboard's \";\" where a US one has \",\"", Qt::Key_Semicolon, 59, ";", VK_OEM_COMMA, 0x33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QKeyEvent event = keyPress(c.qtKey, Qt::NoModifier, c.xKeyCode, c.text);
        std::optional<winsys::KeyStroke> key = view::keyStroke(event);
        // Fatal, since the lines below dereference the optional.
        ASSERT_TRUE(key);
        EXPECT_EQ(key->key, c.virtualKey);
        EXPECT_EQ(key->scanCode, c.scanCode);
    }
}

// With Shift held, text "2" means Num Lock is off and empty text means it is on. So the shifted
// "2" is expected as VK_DOWN that types nothing, although Qt's event carries text, and the shifted
// Key_Down also as VK_DOWN, but with Shift lifted.
TEST_F(ViewTest, TheKeypadsDigitKeysFollowNumLockAndShiftAsOnWindows)
{
    // Under X, Shift inverts Num Lock on the keypad: what the key types tells whether Num Lock is
    // on. X key codes: 88 is the keypad's 2, 84 its 5, 91 its point.
    const auto keypad = Qt::KeypadModifier;
    const auto shifted = Qt::KeypadModifier | Qt::ShiftModifier;
    const struct {
        const char* name;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 xKeyCode;
        QString text;
        WPARAM virtualKey;
        // True just for the cases where Shift turns a digit or the point into a movement or
        // editing key while Num Lock is on.
        bool liftsShift;
        std::u16string typed;
    } cases[] = {
        {"2 with Num Lock", Qt::Key_2, keypad, 88, "2", VK_NUMPAD2, false, u"2"},
        {"2 with Num Lock and Shift", Qt::Key_Down, shifted, 88, "", VK_DOWN, true, u""},
        {"2 without Num Lock", Qt::Key_Down, keypad, 88, "", VK_DOWN, false, u""},
        {"2 with Shift without Num Lock", Qt::Key_2, shifted, 88, "2", VK_DOWN, false, u""},
        {"5 without Num Lock", Qt::Key_Clear, keypad, 84, "", VK_CLEAR, false, u""},
        {"the point with Num Lock", Qt::Key_Period, keypad, 91, ".", VK_DECIMAL, false, u"."},
        {"the point with Num Lock and Shift", Qt::Key_Delete, shifted, 91, "", VK_DELETE, true, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QKeyEvent event = keyPress(c.qtKey, c.modifiers, c.xKeyCode, c.text);
        std::optional<winsys::KeyStroke> key = view::keyStroke(event);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->key, c.virtualKey);
        // The separate arrow and Delete keys share these virtual keys; the extended flag is what
        // tells the keypad's apart.
        EXPECT_FALSE(key->extended);
        EXPECT_EQ(key->liftsShift, c.liftsShift);
        EXPECT_EQ(view::typedText(event), c.typed);
    }
}

TEST_F(ViewTest, ShiftComesUpAroundTheKeypadsMovementKeyUnderNumLock)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    SetFocus(nullptr);
    // Sends straight to the window's widget, without the X server. The modifiers are those held
    // before the event, so Shift's own press has none and its release still has Shift.
    const auto send = [widget = widgetOf(dialog)](QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
                                                  quint32 xKeyCode) {
        QKeyEvent event(type, qtKey, modifiers, xKeyCode, 0, 0, "");
        QApplication::sendEvent(widget, &event);
    };
    // Shift, then the keypad's 2 with Num Lock on, let go in the other order.
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50);
    send(QEvent::KeyPress, Qt::Key_Down, Qt::KeypadModifier | Qt::ShiftModifier, 88);
    send(QEvent::KeyRelease, Qt::Key_Down, Qt::KeypadModifier | Qt::ShiftModifier, 88);
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 50);
    std::vector<std::pair<UINT, WPARAM>> taken;
    // Starts as true so that the test also fails if no VK_DOWN press arrives.
    bool shiftDownMeanwhile = true;
    MSG message;
    // GetKeyState follows the messages taken from the queue, not the events sent, so Shift has to
    // be sampled right after the VK_DOWN press is removed. After the loop it would be up in any
    // case.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        taken.emplace_back(message.message, message.wParam);
        if (message.message == WM_KEYDOWN && message.wParam == VK_DOWN)
            shiftDownMeanwhile = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    }
    // Four events become six messages: a Shift release goes in before the VK_DOWN press and a
    // Shift press after its release, so that the real release at the end still has a press to
    // match.
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, VK_SHIFT}, {WM_KEYUP, VK_SHIFT},
                                                        {WM_KEYDOWN, VK_DOWN},  {WM_KEYUP, VK_DOWN},
                                                        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYUP, VK_SHIFT}};
    EXPECT_EQ(taken, expected);
    EXPECT_FALSE(shiftDownMeanwhile);
    DestroyWindow(dialog);
}

// Compares three pictures of each control: without the focus, with it, and with it in an inactive
// window. The last has to equal the first, and activating the window has to bring back the second.
TEST_F(ViewTest, AFocusedControlShowsTheFocusOnlyWhileItsWindowIsActive)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    // Gives the list lines and a selected one, so its pictures show more than an empty box.
    SendMessageA(fillList(dialog), LB_SETCURSEL, 3, 0);
    auto grab = [&](int id) {
        view::openDisplay()->syncAll();
        return controlOf(dialog, id)->grab().toImage();
    };
    for (int id : {sampleCursorCheckId, IDOK, sampleListId}) {
        SCOPED_TRACE(id);
        // Moves the focus to a control that is not among those compared, so the baseline is drawn
        // while the window is active and only the focus is missing.
        SetFocus(GetDlgItem(dialog, sampleIntroCheckId));
        QImage unfocused = grab(id);
        SetFocus(GetDlgItem(dialog, id));
        QImage active = grab(id);
        // Only posted, so the dialog learns of it in runQueued; a picture taken before that would
        // still show the focus.
        winsys::postWindowDeactivated(dialog, false);
        runQueued(dialog);
        QImage inactive = grab(id);
        // Without this check, a control that never draws its focus would pass the next one.
        EXPECT_NE(inactive, active);
        EXPECT_EQ(inactive, unfocused);
        winsys::postWindowActivated(dialog, WA_ACTIVE, std::nullopt);
        runQueued(dialog);
        EXPECT_EQ(grab(id), active);
    }
    DestroyWindow(dialog);
}

// Here the activation comes from the screen itself, not from posted calls, and has to reach the
// model's active window and focus.
TEST_F(ViewTest, AnotherWindowMadeActiveOnTheScreenTakesTheFocusAwayUntilTheDialogIsActiveAgain)
{
    HWND dialog = openActiveDialog(recordingProc, sampleCursorCheckId);
    HWND check = GetDlgItem(dialog, sampleCursorCheckId);
    view::WindowWidget* widget = widgetOf(dialog);
    // A plain Qt widget with no window in the model, which is why GetActiveWindow is expected to
    // give null rather than another handle.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The screen's change reaches the model through the queue, so it has to be handled before the
    // model is asked.
    runQueued(dialog);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    runQueued(dialog);
    EXPECT_EQ(GetActiveWindow(), dialog);
    // Nothing in the test sets the focus again: the check box gets it back through the activation
    // alone.
    EXPECT_EQ(GetFocus(), check);
    DestroyWindow(dialog);
}

} // namespace
