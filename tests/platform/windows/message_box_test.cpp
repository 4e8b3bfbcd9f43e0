/*
 * Calls MessageBoxA with a hook, a scripted display or no screen to answer it, and checks the
 * returned button and where the text went. The fixture then opens boxes over a live dialog and
 * compares the exact sequence of messages the dialog hears as it loses and regains the activation.
 * Steps queued on the display run while MessageBoxA is still waiting, so they must be registered
 * before the call. Table tests run SetUp and TearDown again for each row, which makes window
 * handles valid for one row only.
 */
#include "platform/windows/common_controls.h"
#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_box.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/timers.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/dialog_commands.h"
#include "tests/platform/windows/keyboard_keys.h"
#include "tests/platform/windows/received_messages.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace windows_test;

namespace {

// The type asks for an OK box, yet the hook answers IDCANCEL. Getting that value back shows that
// the hook's answer is returned unchanged.
TEST(MessageBox, TestHookAnswersWithWhatWasAsked)
{
    std::string seen;
    UINT seenType = 0;
    windows_test::answerMessageBoxes([&](HWND, std::string_view text, std::string_view caption, UINT type) {
        // The caption comes first, so the empty caption leaves a string that begins with the bar.
        seen = std::string(caption) + "|" + std::string(text);
        seenType = type;
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Not enough memory.\n\nGame will now exit.", "", MB_ICONERROR), IDCANCEL);
    EXPECT_EQ(seen, "|Not enough memory.\n\nGame will now exit.");
    EXPECT_EQ(seenType, MB_ICONERROR);
    // The hook holds references to this test's locals and must not outlive them.
    windows_test::reset();
}

TEST(MessageBox, DisplayShowsItWhenNoHookIsSet)
{
    // Constructing the display is enough for the box to reach it; no setDisplay call is needed.
    windows_test::ScriptedDisplay display;
    EXPECT_EQ(MessageBoxA(nullptr, "text", "title", MB_ICONWARNING), IDOK);
    EXPECT_EQ(display.boxes, std::vector<std::string>{"title|text"});
}

TEST(MessageBox, WithoutAScreenItGoesToStandardError)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Could not load required media.", "Ravod", MB_ICONERROR), IDOK);
    // The line is caption, colon, space, text and newline. With nobody to answer, the result is
    // still IDOK.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ravod: Could not load required media.\n");
}

// A box opened from the sample dialog, whose focus is on a control and whose OK is under the pointer.
class MessageBoxActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = startSampleDialog();
        advanceClock(0);
        // The move is only queued here. The button turns hot when runQueued dispatches it, which
        // the tests of the hot state rely on.
        winsys::postMouseMove(item(IDOK), clientPointOnScreen(item(IDOK), 5, 5));
        runQueued(dialog);
    }
    void TearDown() override { windows_test::reset(); }

    HWND item(int id) const { return GetDlgItem(dialog, id); }
    bool okIsHot() const { return SendMessageA(item(IDOK), BM_GETSTATE, 0, 0) & BST_HOT; }
    // The owner passed is the OK button, not the dialog. The tests still expect the dialog to be
    // disabled and the control inside it to stay enabled.
    int showBox() const { return MessageBoxA(item(IDOK), "The settings could not be saved.", "Quorthal", MB_OK); }

    // The messages of the box's activation, and those the loop dispatches meanwhile.
    static ReceivedMessages boxMessages()
    {
        // Whole sequences are compared, so a name added here must also be accounted for in the
        // expected lists. WM_ACTIVATEAPP is in neither of them, so receiving one fails the test.
        return ReceivedMessages({"WM_CANCELMODE", "WM_ENABLE", "WM_ACTIVATEAPP", "WM_NCACTIVATE", "WM_ACTIVATE",
                                 "WM_KILLFOCUS", "WM_SETFOCUS", "WM_TIMER", "WM_MOUSELEAVE"});
    }
    // What the dialog and the control with the focus hear as a box takes the activation, and as it
    // gives it back.
    std::vector<Received> takenFrom(HWND focus) const
    {
        // The order counts: the dialog is disabled before it is deactivated, and the focus goes
        // last.
        return {{dialog, "WM_CANCELMODE", 0},     {dialog, "WM_ENABLE", FALSE},    {dialog, "WM_NCACTIVATE", FALSE},
                {dialog, "WM_ACTIVATE", WA_INACTIVE}, {focus, "WM_KILLFOCUS", 0}};
    }
    std::vector<Received> givenBackTo(HWND focus) const
    {
        // The dialog is enabled again before it is activated, and the focus returns last.
        return {{dialog, "WM_ENABLE", TRUE}, {dialog, "WM_NCACTIVATE", TRUE}, {dialog, "WM_ACTIVATE", WA_ACTIVE},
                {focus, "WM_SETFOCUS", 0}};
    }

    HWND dialog = nullptr;
    ScriptedDisplay display;
};

TEST_F(MessageBoxActivationTest, TheBoxTakesTheActivationWhileTheProgramsMessagesGoOnAndGivesItBack)
{
    constexpr UINT_PTR timer = 7;
    const struct {
        int focus;
        // Where Tab goes from it once the box is gone.
        int afterTab;
    } cases[] = {{IDOK, IDCANCEL}, {sampleCursorCheckId, sampleSoundCheckId}, {sampleListId, sampleCursorCheckId}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        SetUp();
        // Looked up after SetUp, because each row has a new dialog with new handles.
        HWND focus = item(c.focus);
        SetFocus(focus);
        // Without a callback the timer arrives as WM_TIMER at the dialog. It falls due when the
        // first step advances the clock by the same 100.
        SetTimer(dialog, timer, 100, nullptr);
        // The box now stays up until answerBox is called, which leaves time for both steps below.
        display.keepBoxesOpen = true;
        struct {
            HWND active, focus;
            BOOL dialogEnabled, focusEnabled;
            bool okHot;
        } whileUp{};
        display.then([&] {
            // Taken before anything is posted, so the OK button is still hot in this snapshot.
            whileUp = {GetActiveWindow(), GetFocus(), IsWindowEnabled(dialog), IsWindowEnabled(focus), okIsHot()};
            // The pointer leaves for the box, time passes, and the keyboard and the mouse are used:
            // on the box, none of it the dialog's.
            winsys::postMouseLeave(dialog);
            advanceClock(100);
            HWND intro = item(sampleIntroCheckId);
            winsys::postMousePress(intro, false, clientPointOnScreen(intro, 2, 2));
            winsys::postMouseRelease(intro, clientPointOnScreen(intro, 2, 2));
            winsys::postKeyPress(dialog, spaceKey, u" ");
            winsys::postKeyRelease(dialog, spaceKey);
        });
        // Starts as true so that the check below fails if the second step never runs.
        bool okHotLater = true;
        display.then([&] {
            okHotLater = okIsHot();
            display.answerBox(IDOK);
        });
        // Recording starts after SetFocus, whose own focus messages would otherwise lead the list.
        ReceivedMessages received = boxMessages();
        EXPECT_EQ(showBox(), IDOK);
        EXPECT_EQ(whileUp.active, nullptr);
        EXPECT_EQ(whileUp.focus, nullptr);
        EXPECT_FALSE(whileUp.dialogEnabled);
        EXPECT_TRUE(whileUp.focusEnabled);
        // Lit under the pointer until the pointer's leave is dispatched, while the box is up.
        EXPECT_TRUE(whileUp.okHot);
        EXPECT_FALSE(okHotLater);
        // Eleven messages in all: five as the box takes the activation, the leave and the timer
        // while it is up, and four as it gives it back.
        std::vector<Received> expected = takenFrom(focus);
        expected.push_back({item(IDOK), "WM_MOUSELEAVE", 0});
        expected.push_back({dialog, "WM_TIMER", timer});
        for (const Received& message : givenBackTo(focus))
            expected.push_back(message);
        EXPECT_EQ(received.read(), expected);
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_TRUE(IsWindowEnabled(dialog));
        EXPECT_EQ(GetFocus(), focus);
        EXPECT_EQ(std::count_if(heardCommands.begin(), heardCommands.end(),
                                [](const auto& command) { return command.first == sampleIntroCheckId; }),
                  0);
        EXPECT_EQ(SendMessageA(item(sampleIntroCheckId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // Tab shows that keyboard navigation works from the restored focus, beyond GetFocus naming
        // the right control.
        pressKey(VK_TAB);
        runQueued(dialog);
        EXPECT_EQ(GetFocus(), item(c.afterTab));
        TearDown();
    }
}

TEST_F(MessageBoxActivationTest, ABoxAnsweredByTheTestHookOrWithoutAScreenTakesTheActivationToo)
{
    const std::pair<const char*, std::function<void()>> answers[] = {
        {"the test hook",
         [] { answerMessageBoxes([](HWND, std::string_view, std::string_view, UINT) { return IDOK; }); }},
        {"without a screen", [] { winsys::setDisplay(nullptr); }},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        SetUp();
        HWND focus = item(sampleListId);
        SetFocus(focus);
        // Applied once the dialog is up and focused, so only the box itself meets the hook or the
        // missing screen.
        answer();
        ReceivedMessages received = boxMessages();
        // Captured for both rows, though only the one without a screen is expected to write. The
        // text is dropped, as its form is checked elsewhere.
        testing::internal::CaptureStderr();
        EXPECT_EQ(showBox(), IDOK);
        testing::internal::GetCapturedStderr();
        std::vector<Received> expected = takenFrom(focus);
        for (const Received& message : givenBackTo(focus))
            expected.push_back(message);
        EXPECT_EQ(received.read(), expected);
        EXPECT_EQ(GetFocus(), focus);
        // Puts the fixture's display back for the next row, whichever answer was in use.
        winsys::setDisplay(&display);
        TearDown();
    }
}

TEST_F(MessageBoxActivationTest, AQuitRequestEndsTheBoxUnansweredAndIsLeftForTheLoopOutside)
{
    SetFocus(item(sampleCursorCheckId));
    display.keepBoxesOpen = true;
    // The box is kept open and never answered, so the quit request alone can end it. The result is
    // then 0, which is no button's id.
    display.then([] { PostQuitMessage(3); });
    EXPECT_EQ(showBox(), 0);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), item(sampleCursorCheckId));
    MSG message;
    // PeekMessageA reports success for WM_QUIT too, whereas GetMessageA would return zero. The
    // assertion keeps the checks below from reading an unfilled message.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

TEST(CommonControls, InitialisationChecksTheStructureSize)
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    EXPECT_EQ(sizeof(INITCOMMONCONTROLSEX), 8u);
    EXPECT_TRUE(InitCommonControlsEx(&init));
    // Any size but the structure's own 8 bytes is to be refused; 4 would cover the size field
    // alone.
    init.dwSize = 4;
    EXPECT_FALSE(InitCommonControlsEx(&init));
}

} // namespace
