#include "platform/windows/message_box.h"

#include "platform/windows/activation.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"
#include "platform/windows/windows_test.h"

#include <cstdio>
#include <memory>

namespace {

windows_test::MessageBoxAnswer& answerHook()
{
    static windows_test::MessageBoxAnswer hook;
    return hook;
}

bool canBeActivated(HWND window)
{
    return IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window);
}

// While it lives, a message box is the active window, as on Windows: its owner's top-level window
// is disabled (WM_CANCELMODE, WM_ENABLE), and the active window is deactivated while the program
// stays active (WM_NCACTIVATE and WM_ACTIVATE with WA_INACTIVE, no WM_ACTIVATEAPP): the focus
// leaves it, a dialog remembering where it was, and the mouse it held is let go. Once the box is
// answered the owner is enabled again and, when the box took the activation, gets it back (or,
// when it cannot, the window the box took it from), a dialog giving the focus back to the control
// that had it.
class BoxActivation {
public:
    explicit BoxActivation(HWND owner)
        : owner_(owner ? GetAncestor(owner, GA_ROOT) : nullptr), takenFrom_(GetActiveWindow())
    {
        ownerDisabled_ = owner_ && !EnableWindow(owner_, FALSE);
        winsys::deactivateWindow(true);
    }
    ~BoxActivation()
    {
        if (ownerDisabled_ && IsWindow(owner_))
            EnableWindow(owner_, TRUE);
        if (!takenFrom_)
            return;
        HWND next = canBeActivated(owner_) ? owner_ : takenFrom_;
        if (canBeActivated(next))
            winsys::activateWindow(next, WA_ACTIVE);
    }
    BoxActivation(const BoxActivation&) = delete;
    BoxActivation& operator=(const BoxActivation&) = delete;

private:
    HWND owner_;
    // The window active as the box came up, if the program was active then.
    HWND takenFrom_;
    bool ownerDisabled_ = false;
};

// The box on the screen and its modal loop, as Windows runs one: until the box is answered, the
// program's messages are dispatched (timers, the pointer's leave, what the screen reports), and
// the screen's keyboard and mouse input is the box's. What was queued as the box was answered is
// taken before the answer, as it came first: the screen's report of the box's own activation, for
// one, finds the owner still inactive. A WM_QUIT ends the box unanswered (0) and is posted again
// for the loop outside, as the dialog's loop does; so does the end of the display's input.
int runOnScreen(winsys::Display& display, HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    std::unique_ptr<winsys::ShownMessageBox> box = display.openMessageBox(owner, text, caption, type);
    for (;;) {
        std::optional<int> answer = box->answer();
        MSG message;
        if (winsys::takeMessageBesideMessageBox(&message, answer.has_value())) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return 0;
            }
            DispatchMessageA(&message);
        } else if (answer) {
            return *answer;
        } else if (!winsys::waitBesideMessageBox()) {
            return 0;
        }
    }
}

} // namespace

namespace windows_test {

void answerMessageBoxes(MessageBoxAnswer answer)
{
    answerHook() = std::move(answer);
}

} // namespace windows_test

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    std::string_view body = text ? text : "";
    // Windows captions a box without a caption "Error".
    std::string_view title = caption ? caption : "Error";
    BoxActivation activation(owner);
    if (answerHook())
        return answerHook()(owner, body, title, type);
    if (winsys::Display* display = winsys::currentDisplay())
        return runOnScreen(*display, owner, body, title, type);
    // Without a screen the box can only be reported; it counts as answered with its first button.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(body.size()),
                 body.data());
    UINT buttons = type & MB_TYPEMASK;
    return buttons == MB_YESNO ? IDYES : IDOK;
}
