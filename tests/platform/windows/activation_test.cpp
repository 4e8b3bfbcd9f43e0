// The activation of the program's windows, as the screen reports it and as the program makes it:
// the messages in Windows' order, the focus that leaves and comes back, and what a deactivation
// ends.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/keyboard_keys.h"
#include "tests/platform/windows/received_messages.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace windows_test;

namespace {

// Filled by recordingProc across every dialog it serves, so tests clear it before the part they
// measure.
std::vector<std::pair<int, int>> commands; // (id, notification)
// The control a dialog gives the focus to as it initialises, and as it is activated, if any.
int focusAtInit = 0;
int focusOnActivation = 0;

// Returns FALSE after placing the focus in WM_INITDIALOG, which tells the dialog manager to leave
// it there; otherwise TRUE for that message lets the manager choose the first control. All other
// messages come back as FALSE, so recording a command or moving the focus on activation does not
// stop the default handling.
INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG && focusAtInit) {
        SetFocus(GetDlgItem(dialog, focusAtInit));
        return FALSE;
    }
    // Left to the dialog manager too, which finds the focus already in the dialog.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && focusOnActivation)
        SetFocus(GetDlgItem(dialog, focusOnActivation));
    if (message == WM_COMMAND) {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        // The id becomes the result of DialogBoxParamA, which the test of the modal dialog
        // compares with IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
    }
    return message == WM_INITDIALOG;
}

// The messages of activation and focus.
ReceivedMessages activationMessages()
{
    return ReceivedMessages({"WM_ACTIVATEAPP", "WM_NCACTIVATE", "WM_ACTIVATE", "WM_KILLFOCUS", "WM_SETFOCUS"});
}

// WM_ACTIVATE carries the other window of the change in its lParam, so expected messages need the
// handle in that form.
LPARAM param(HWND window)
{
    return reinterpret_cast<LPARAM>(window);
}

// A shown top-level window of the program whose messages all go to DefWindowProc.
HWND openPlainWindow(DWORD style)
{
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.lpszClassName = "Plain";
    RegisterClassA(&plain);
    return CreateWindowExA(0, "Plain", "", WS_CAPTION | WS_SYSMENU | WS_VISIBLE | style, 0, 0, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
}

// Each test starts with the sample dialog open, modeless and without an owner. The helpers post
// what the screen would report and then run the queue, so the effects are complete when they
// return. Tests with a table of cases call SetUp and TearDown themselves to give each case a new
// dialog.
class ActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the state is reset first, and the dialog is created last because its
        // template comes from the registered resources and its procedure reads the focus settings.
        windows_test::reset();
        registerSampleResources();
        commands.clear();
        focusAtInit = 0;
        focusOnActivation = 0;
        dialog = openDialog();
    }
    void TearDown() override { windows_test::reset(); }

    static HWND openDialog()
    {
        return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    }
    HWND item(int id) const { return GetDlgItem(dialog, id); }
    void pump() const { runQueued(dialog); }

    // Another program's window takes the activation, and then gives it back.
    void deactivate() const
    {
        // False stands for an activation that leaves the program, which brings WM_ACTIVATEAPP; the
        // test with two dialogs passes true for a window of the program's own and expects none.
        winsys::postWindowDeactivated(dialog, false);
        pump();
    }
    void activate() const
    {
        // The last argument can list the keys held as the window becomes active; nullopt reports
        // no such list.
        winsys::postWindowActivated(dialog, WA_ACTIVE, std::nullopt);
        pump();
    }

    HWND dialog = nullptr;
    ScriptedDisplay display;
};

TEST_F(ActivationTest, TheDialogActiveAgainGivesTheFocusBackToTheControlThatHadIt)
{
    for (int id : {IDOK, sampleCursorCheckId, sampleListId}) {
        SCOPED_TRACE(id);
        HWND control = item(id);
        SetFocus(control);
        // Created after SetFocus, so the focus change that prepares the case is not among the
        // messages compared.
        ReceivedMessages sent = activationMessages();
        deactivate();
        EXPECT_EQ(GetActiveWindow(), nullptr);
        EXPECT_EQ(GetFocus(), nullptr);
        activate();
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(GetFocus(), control);
        // The order is not symmetrical: WM_ACTIVATEAPP comes after WM_ACTIVATE on the way out but
        // before WM_NCACTIVATE on the way in. The focus message is the last of each half, and its
        // wParam is 0 because no window of the program is on the other side.
        const std::vector<Received> expected{
            {dialog, "WM_NCACTIVATE", FALSE},
            {dialog, "WM_ACTIVATE", WA_INACTIVE},
            {dialog, "WM_ACTIVATEAPP", FALSE},
            {control, "WM_KILLFOCUS", 0},
            {dialog, "WM_ACTIVATEAPP", TRUE},
            {dialog, "WM_NCACTIVATE", TRUE},
            {dialog, "WM_ACTIVATE", WA_ACTIVE},
            {control, "WM_SETFOCUS", 0},
        };
        EXPECT_EQ(sent.read(), expected);
    }
}

// Where the activation, the focus and the mouse are once the activation has moved, and the
// WM_ACTIVATE messages on the way, each naming the window on the other side of the change.
TEST_F(ActivationTest, TheActivationMovesTheFocusAndTheMouseAsOnWindows)
{
    // The windows the rows name: the dialog, two of its controls, the window a row opens.
    enum class Named { None, Dialog, Ok, List, Opened };
    // Set by a row's change and captured by reference, so named(Named::Opened) gives the new
    // window only after that change has run.
    HWND opened = nullptr;
    auto named = [&](Named name) {
        switch (name) {
        case Named::Dialog:
            return dialog;
        case Named::Ok:
            return item(IDOK);
        case Named::List:
            return item(sampleListId);
        case Named::Opened:
            return opened;
        case Named::None:
            break;
        }
        return HWND{};
    };
    // One expected WM_ACTIVATE: the window that receives it, its wParam, and the window its lParam
    // names.
    struct Activate {
        Named window;
        WPARAM wParam;
        Named other;
    };
    // The high word of the wParam tells that the window is minimized. Such a window becomes active
    // without taking the focus, so its row expects Opened as active and None as focus, while the
    // plain window gets both.
    const WPARAM activeMinimized = MAKEWPARAM(WA_ACTIVE, TRUE);
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> change;
        Named active;
        Named focus;
        std::vector<Activate> activates;
    } cases[] = {
        {"the list's scroll arrow held while OK has the focus, another program's window made active",
         [&] {
             SetFocus(item(IDOK));
             SCROLLBARINFO bar{};
             bar.cbSize = sizeof bar;
             ASSERT_TRUE(GetScrollBarInfo(item(sampleListId), OBJID_VSCROLL, &bar));
             // The rectangle is in screen coordinates; five pixels in from its left and bottom
             // edges falls on the arrow at the lower end. No release is posted, so the list still
             // holds the mouse when the activation leaves, and the focus stays on OK throughout.
             winsys::postMousePress(item(sampleListId), false, {bar.rcScrollBar.left + 5, bar.rcScrollBar.bottom - 5});
             pump();
             ASSERT_EQ(GetCapture(), item(sampleListId));
             ASSERT_EQ(GetFocus(), item(IDOK));
         },
         [&] { deactivate(); }, Named::None, Named::None, {{Named::Dialog, WA_INACTIVE, Named::None}}},
        {"a minimized window of the program shown", [&] { SetFocus(item(sampleCursorCheckId)); },
         [&] { opened = openPlainWindow(WS_MINIMIZE); }, Named::Opened, Named::None,
         {{Named::Dialog, WA_INACTIVE, Named::Opened}, {Named::Opened, activeMinimized, Named::Dialog}}},
        {"a plain window of the program shown", [&] { SetFocus(item(sampleCursorCheckId)); },
         [&] { opened = openPlainWindow(0); }, Named::Opened, Named::Opened,
         {{Named::Dialog, WA_INACTIVE, Named::Opened}, {Named::Opened, WA_ACTIVE, Named::Dialog}}},
        {"the dialog putting the focus on the list as it is activated, its control of before disabled",
         [&] {
             // The check box has the focus when the dialog is deactivated and is disabled
             // meanwhile, so it cannot take the focus back. focusOnActivation then makes
             // recordingProc choose the list during WM_ACTIVATE, and that choice must survive the
             // dialog manager's own handling.
             SetFocus(item(sampleSoundCheckId));
             deactivate();
             EnableWindow(item(sampleSoundCheckId), FALSE);
             focusOnActivation = sampleListId;
         },
         [&] { activate(); }, Named::Dialog, Named::List, {{Named::Dialog, WA_ACTIVE, Named::None}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the row with a new dialog, since rows disable controls, open windows and leave
        // focusOnActivation set; TearDown at the end of the loop matches it.
        SetUp();
        advanceClock(0);
        // Gives the list lines to scroll through, without which an unchanged top line would prove
        // nothing.
        for (int line = 0; line < 22; ++line)
            SendMessageW(item(sampleListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Line"));
        c.arrange();
        // Read after arrange, because the press on the arrow may already have scrolled the list;
        // only movement after the change counts.
        LRESULT top = SendMessageA(item(sampleListId), LB_GETTOPINDEX, 0, 0);
        // Starts after arrange too, which keeps the deactivation made by the last row's
        // preparation out of the comparison.
        ReceivedMessages sent({"WM_ACTIVATE"});
        c.change();
        // Nothing held scrolls on.
        passTime(1000, dialog);
        EXPECT_EQ(SendMessageA(item(sampleListId), LB_GETTOPINDEX, 0, 0), top);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(GetActiveWindow(), named(c.active));
        EXPECT_EQ(GetFocus(), named(c.focus));
        // Built only now because the rows name windows by role, and the handle of an opened window
        // is known only after the change.
        std::vector<Received> expected;
        for (const Activate& activate : c.activates)
            expected.push_back({named(activate.window), "WM_ACTIVATE", activate.wParam, param(named(activate.other))});
        EXPECT_EQ(sent.read(), expected);
        TearDown();
    }
}

TEST_F(ActivationTest, AClickThatActivatesTheDialogSaysSo)
{
    deactivate();
    ReceivedMessages sent = activationMessages();
    winsys::postWindowActivated(dialog, WA_CLICKACTIVE, std::nullopt);
    pump();
    std::vector<Received> messages = sent.read();
    // Looks only for the one message with the click's own wParam, WA_CLICKACTIVE instead of
    // WA_ACTIVE; the order of the whole sequence is checked by the first test.
    EXPECT_NE(std::find(messages.begin(), messages.end(), Received{dialog, "WM_ACTIVATE", WA_CLICKACTIVE}),
              messages.end());
}

TEST_F(ActivationTest, DeactivationEndsWhatTheFocusedControlHeld)
{
    HWND check = item(sampleCursorCheckId);
    HWND list = item(sampleListId);
    for (int line = 0; line < 22; ++line)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Line"));
    // Both rows use the fixture's one dialog, because the table stores window handles when it is
    // built; a SetUp inside the loop would leave them naming windows of the dialog before.
    const struct {
        const char* name;
        HWND holder;
        std::function<void()> take;
        std::function<void()> letGo;
    } holds[] = {
        {"a check box pushed by Space", check,
         [&] {
             // Space goes down without coming up, which leaves the box pushed and holding the
             // mouse capture until letGo.
             SetFocus(check);
             winsys::postKeyPress(dialog, spaceKey, u" ");
         },
         [&] { winsys::postKeyRelease(dialog, spaceKey); }},
        {"a drag below the list", list,
         [&] {
             // The button goes down on a line of the list and the pointer then moves to y = 500,
             // below the control, so the drag is still going on when the activation leaves.
             winsys::postMousePress(list, false, clientPointOnScreen(list, 10, 4));
             winsys::postMouseMove(list, clientPointOnScreen(list, 10, 500));
         },
         [&] { winsys::postMouseRelease(list, clientPointOnScreen(list, 10, 500)); }},
    };
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        hold.take();
        pump();
        // Makes sure there is something to end: without the capture, the checks after the
        // deactivation would pass for no reason.
        ASSERT_EQ(GetCapture(), hold.holder);
        // Drops the commands sent while the hold was set up, so the count below covers only what
        // follows.
        commands.clear();
        deactivate();
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
        // What is let go in the dialog active again is none of the control's: no click.
        activate();
        hold.letGo();
        pump();
        EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // A notification code of 0 is BN_CLICKED. The late release of Space must neither send it
        // nor turn the check mark on.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), std::pair(sampleCursorCheckId, 0)), 0);
        EXPECT_EQ(GetFocus(), hold.holder);
    }
}

TEST_F(ActivationTest, AFocusedControlNoLongerUsableLeavesTheFocusToTheFirstTabStop)
{
    // Each change is made while the dialog is inactive, so the control remembered for the focus
    // becomes unusable before the dialog can give it back.
    const std::pair<const char*, std::function<void(HWND)>> changes[] = {
        {"disabled", [](HWND control) { EnableWindow(control, FALSE); }},
        {"hidden", [](HWND control) { ShowWindow(control, SW_HIDE); }},
        {"destroyed", [](HWND control) { DestroyWindow(control); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A disabled, hidden or destroyed control would carry over to the next case, so each gets
        // a new dialog.
        SetUp();
        SetFocus(item(sampleSoundCheckId));
        deactivate();
        change(item(sampleSoundCheckId));
        activate();
        EXPECT_EQ(GetFocus(), GetNextDlgTabItem(dialog, nullptr, FALSE));
        // Needed beside the check above, which would also hold if there were neither a tab stop
        // nor a focus.
        EXPECT_NE(GetFocus(), nullptr);
        TearDown();
    }
}

TEST_F(ActivationTest, AnotherWindowOfTheProgramTakesTheActivationWithoutTheProgramLosingIt)
{
    HWND first = dialog;
    // Opening the second dialog takes the activation from the first, which leaves the target in an
    // inactive dialog of the same program.
    HWND second = openDialog();
    ASSERT_EQ(GetActiveWindow(), second);
    HWND target = GetDlgItem(first, sampleIntroCheckId);
    {
        // The focus given to a control of the inactive dialog activates that dialog first.
        ReceivedMessages sent = activationMessages();
        SetFocus(target);
        EXPECT_EQ(GetActiveWindow(), first);
        EXPECT_EQ(GetFocus(), target);
        const std::vector<Received> expected{
            {second, "WM_NCACTIVATE", FALSE},
            {second, "WM_ACTIVATE", WA_INACTIVE, param(first)},
            {first, "WM_NCACTIVATE", TRUE},
            {first, "WM_ACTIVATE", WA_ACTIVE, param(second)},
        };
        std::vector<Received> messages = sent.read();
        std::vector<Received> activation;
        // Removes WM_KILLFOCUS and WM_SETFOCUS by the text they share. WM_ACTIVATEAPP would stay
        // in the list, so the comparison also proves that none was sent between the two dialogs.
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(activation),
                     [](const Received& message) { return message.message.find("FOCUS") == std::string::npos; });
        EXPECT_EQ(activation, expected);
        // The dialog's own focus comes back, then moves to the control.
        HWND restored = GetNextDlgTabItem(first, nullptr, FALSE);
        // The wParam of WM_SETFOCUS names the window that lost the focus, here the first tab stop,
        // which shows that the focus passed through it on the way to the target.
        EXPECT_EQ(messages.back(), (Received{target, "WM_SETFOCUS", reinterpret_cast<WPARAM>(restored)}));
    }
    {
        // A message box on the screen takes the activation, and gives it back.
        ReceivedMessages sent = activationMessages();
        // True keeps the activation within the program, so the focus is lost and returned with no
        // WM_ACTIVATEAPP in either direction.
        winsys::postWindowDeactivated(first, true);
        runQueued(first);
        EXPECT_EQ(GetFocus(), nullptr);
        winsys::postWindowActivated(first, WA_ACTIVE, std::nullopt);
        runQueued(first);
        EXPECT_EQ(GetFocus(), target);
        for (const Received& message : sent.read())
            EXPECT_NE(message.message, "WM_ACTIVATEAPP");
    }
}

TEST_F(ActivationTest, ADialogFocusedAsItInitialisesIsActiveWithThatControlOnceShown)
{
    // The fixture's dialog was opened with focusAtInit at 0; it has to go so that the new one
    // starts with no window active.
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // Set before the dialog is created, because WM_INITDIALOG arrives during that call.
    focusAtInit = sampleListId;
    dialog = openDialog();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), item(sampleListId));
}

TEST_F(ActivationTest, HidingTheActiveDialogPassesTheActivationToItsOwner)
{
    // Noted before the owned dialog opens and takes the focus, to compare once the owner has it
    // back.
    HWND ownerFocus = GetFocus();
    // Unlike openDialog, this names the fixture's dialog as the owner, which is what gives the
    // activation somewhere to go.
    HWND owned = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), dialog, recordingProc, 0);
    ASSERT_EQ(GetActiveWindow(), owned);
    ShowWindow(owned, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), ownerFocus);
    // Without an owner to take it, the program loses the activation.
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(ActivationTest, AltHeldAsTheModalDialogGetsTheKeyboardMakesF4CloseItAsCancel)
{
    DestroyWindow(dialog);
    const struct {
        const char* name;
        // How the program hears of Alt held in: the keys down as the dialog became active, or the
        // modifiers the keyboard reports with F4.
        bool fromActivation;
    } cases[] = {{"the keys down as the dialog became active", true}, {"the modifiers reported with F4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        // DialogBoxParamA returns only when the dialog ends, so the input is handed to the display
        // beforehand and runs while the modal dialog is active. Capturing c by reference holds
        // because the call ends within the same turn of the loop.
        display.then([&] {
            HWND modal = GetActiveWindow();
            winsys::postWindowDeactivated(modal, false);
            // One case reports Alt in the list of keys held and leaves the modifiers of F4 unset;
            // the other does the reverse. Each way is thus shown to be enough alone.
            winsys::postWindowActivated(modal, WA_ACTIVE,
                                        c.fromActivation ? std::optional(std::vector{leftAlt}) : std::nullopt);
            std::optional<winsys::ModifierKeys> altDown;
            if (!c.fromActivation)
                altDown = winsys::ModifierKeys{false, false, true};
            winsys::postKeyPress(modal, functionFour, u"", altDown);
        });
        EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0), IDCANCEL);
        // Exactly one command is expected: Alt+F4 must reach the procedure as a click on Cancel,
        // and only once.
        EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{IDCANCEL, BN_CLICKED}}));
        windows_test::reset();
        registerSampleResources();
    }
}

} // namespace
