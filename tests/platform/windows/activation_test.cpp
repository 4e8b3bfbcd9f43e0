// The activation of the program's windows, as the screen reports it and as the program makes it:
// the messages in Windows' order, the focus that leaves and comes back, and what a deactivation
// ends.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/keyboard_keys.h"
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

std::vector<std::pair<int, int>> commands; // (id, notification)
// The control a dialog gives the focus to as it initialises, if any.
int focusAtInit = 0;

INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG && focusAtInit) {
        SetFocus(GetDlgItem(dialog, focusAtInit));
        return FALSE;
    }
    if (message == WM_COMMAND) {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
    }
    return message == WM_INITDIALOG;
}

// A message sent to a window, as the message trace writes it.
struct Sent {
    HWND window;
    std::string message;
    WPARAM wParam;
    bool operator==(const Sent&) const = default;
};

void PrintTo(const Sent& sent, std::ostream* out)
{
    *out << sent.window << " " << sent.message << " " << std::hex << sent.wParam;
}

// The activation and focus messages sent while it is alive, in order.
class SentMessages {
public:
    SentMessages() { winsys::setMessageTrace(file_.c_str()); }
    ~SentMessages()
    {
        winsys::setMessageTrace(nullptr);
        std::filesystem::remove(file_);
    }
    SentMessages(const SentMessages&) = delete;
    SentMessages& operator=(const SentMessages&) = delete;

    std::vector<Sent> read() const
    {
        static const std::string kinds[] = {"WM_ACTIVATEAPP", "WM_NCACTIVATE", "WM_ACTIVATE", "WM_KILLFOCUS",
                                            "WM_SETFOCUS"};
        std::vector<Sent> sent;
        std::ifstream in(file_);
        std::string seconds, event, window, message, wParam, lParam, source;
        while (in >> seconds >> event >> window >> message >> wParam >> lParam >> source) {
            if (event != "send" || std::find(std::begin(kinds), std::end(kinds), message) == std::end(kinds))
                continue;
            auto handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(window, nullptr, 16)));
            sent.push_back({handle, message, static_cast<WPARAM>(std::stoull(wParam, nullptr, 16))});
        }
        return sent;
    }

private:
    // A file of the test's own: the tests run side by side in processes of their own.
    std::filesystem::path file_ = std::filesystem::path(testing::TempDir()) /
                                  (std::string("activation_test_") +
                                   testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
};

class ActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
        commands.clear();
        focusAtInit = 0;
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
        winsys::postWindowDeactivated(dialog, false);
        pump();
    }
    void activate() const
    {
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
        SentMessages sent;
        deactivate();
        EXPECT_EQ(GetActiveWindow(), nullptr);
        EXPECT_EQ(GetFocus(), nullptr);
        activate();
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(GetFocus(), control);
        const std::vector<Sent> expected{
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

TEST_F(ActivationTest, AClickThatActivatesTheDialogSaysSo)
{
    deactivate();
    SentMessages sent;
    winsys::postWindowActivated(dialog, WA_CLICKACTIVE, std::nullopt);
    pump();
    std::vector<Sent> messages = sent.read();
    EXPECT_NE(std::find(messages.begin(), messages.end(), Sent{dialog, "WM_ACTIVATE", WA_CLICKACTIVE}),
              messages.end());
}

TEST_F(ActivationTest, DeactivationEndsWhatTheFocusedControlHeld)
{
    HWND check = item(sampleCursorCheckId);
    HWND list = item(sampleListId);
    for (int line = 0; line < 22; ++line)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Line"));
    const struct {
        const char* name;
        HWND holder;
        std::function<void()> take;
        std::function<void()> letGo;
    } holds[] = {
        {"a check box pushed by Space", check,
         [&] {
             SetFocus(check);
             winsys::postKeyPress(dialog, spaceKey, u" ");
         },
         [&] { winsys::postKeyRelease(dialog, spaceKey); }},
        {"a drag below the list", list,
         [&] {
             winsys::postMousePress(list, false, clientPointOnScreen(list, 10, 4));
             winsys::postMouseMove(list, clientPointOnScreen(list, 10, 500));
         },
         [&] { winsys::postMouseRelease(list, clientPointOnScreen(list, 10, 500)); }},
    };
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        hold.take();
        pump();
        ASSERT_EQ(GetCapture(), hold.holder);
        commands.clear();
        deactivate();
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
        // What is let go in the dialog active again is none of the control's: no click.
        activate();
        hold.letGo();
        pump();
        EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(std::count(commands.begin(), commands.end(), std::pair(sampleCursorCheckId, 0)), 0);
        EXPECT_EQ(GetFocus(), hold.holder);
    }
}

TEST_F(ActivationTest, AFocusedControlNoLongerUsableLeavesTheFocusToTheFirstTabStop)
{
    const std::pair<const char*, std::function<void(HWND)>> changes[] = {
        {"disabled", [](HWND control) { EnableWindow(control, FALSE); }},
        {"hidden", [](HWND control) { ShowWindow(control, SW_HIDE); }},
        {"destroyed", [](HWND control) { DestroyWindow(control); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SetUp();
        SetFocus(item(sampleSoundCheckId));
        deactivate();
        change(item(sampleSoundCheckId));
        activate();
        EXPECT_EQ(GetFocus(), GetNextDlgTabItem(dialog, nullptr, FALSE));
        EXPECT_NE(GetFocus(), nullptr);
        TearDown();
    }
}

TEST_F(ActivationTest, AnotherWindowOfTheProgramTakesTheActivationWithoutTheProgramLosingIt)
{
    HWND first = dialog;
    HWND second = openDialog();
    ASSERT_EQ(GetActiveWindow(), second);
    HWND target = GetDlgItem(first, sampleIntroCheckId);
    {
        // The focus given to a control of the inactive dialog activates that dialog first.
        SentMessages sent;
        SetFocus(target);
        EXPECT_EQ(GetActiveWindow(), first);
        EXPECT_EQ(GetFocus(), target);
        const std::vector<Sent> expected{
            {second, "WM_NCACTIVATE", FALSE},
            {second, "WM_ACTIVATE", WA_INACTIVE},
            {first, "WM_NCACTIVATE", TRUE},
            {first, "WM_ACTIVATE", WA_ACTIVE},
        };
        std::vector<Sent> messages = sent.read();
        std::vector<Sent> activation;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(activation),
                     [](const Sent& message) { return message.message.find("FOCUS") == std::string::npos; });
        EXPECT_EQ(activation, expected);
        // The dialog's own focus comes back, then moves to the control.
        HWND restored = GetNextDlgTabItem(first, nullptr, FALSE);
        EXPECT_EQ(messages.back(), (Sent{target, "WM_SETFOCUS", reinterpret_cast<WPARAM>(restored)}));
    }
    {
        // A message box on the screen takes the activation, and gives it back.
        SentMessages sent;
        winsys::postWindowDeactivated(first, true);
        runQueued(first);
        EXPECT_EQ(GetFocus(), nullptr);
        winsys::postWindowActivated(first, WA_ACTIVE, std::nullopt);
        runQueued(first);
        EXPECT_EQ(GetFocus(), target);
        for (const Sent& message : sent.read())
            EXPECT_NE(message.message, "WM_ACTIVATEAPP");
    }
}

TEST_F(ActivationTest, ADialogFocusedAsItInitialisesIsActiveWithThatControlOnceShown)
{
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    focusAtInit = sampleListId;
    dialog = openDialog();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), item(sampleListId));
}

TEST_F(ActivationTest, HidingTheActiveDialogPassesTheActivationToItsOwner)
{
    HWND ownerFocus = GetFocus();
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
        display.then([&] {
            HWND modal = GetActiveWindow();
            winsys::postWindowDeactivated(modal, false);
            winsys::postWindowActivated(modal, WA_ACTIVE,
                                        c.fromActivation ? std::optional(std::vector{leftAlt}) : std::nullopt);
            std::optional<winsys::ModifierKeys> altDown;
            if (!c.fromActivation)
                altDown = winsys::ModifierKeys{false, false, true};
            winsys::postKeyPress(modal, functionFour, u"", altDown);
        });
        EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0), IDCANCEL);
        EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{IDCANCEL, BN_CLICKED}}));
        windows_test::reset();
        registerSampleResources();
    }
}

} // namespace
