// The active window and the program's activation.

#include "platform/windows/activation.h"

#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <utility>

namespace winsys {

namespace {

// The two fields can differ: after deactivateWindow(true) no window is recorded as active, yet the
// program still is.
struct Activation {
    HWND active = nullptr;
    // The program as a whole: active while one of its windows is, the top-level windows the window
    // system knows or a message box on the screen.
    bool programActive = false;
};

Activation& activation()
{
    static Activation instance;
    return instance;
}

void tellProgramActive(bool active)
{
    for (HWND window : topLevelWindows())
        SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void tellWindowInactive(HWND window, HWND next)
{
    // The window may be null, when none was active before, or already destroyed.
    if (!IsWindow(window))
        return;
    SendMessageA(window, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(window)), reinterpret_cast<LPARAM>(next));
}

} // namespace

void activateWindow(HWND window, WORD how)
{
    Activation& state = activation();
    HWND previous = state.active;
    if (previous == window || !IsWindow(window))
        return;
    // The state changes before any message goes out, so a handler that calls GetActiveWindow sees
    // the new window, and one that activates the same window again returns at once. The old flag
    // is kept to decide whether WM_ACTIVATEAPP is due.
    bool programWasActive = std::exchange(state.programActive, true);
    state.active = window;
    tellWindowInactive(previous, window);
    if (!programWasActive)
        tellProgramActive(true);
    // A handler may have moved the activation on meanwhile.
    if (state.active != window || !IsWindow(window))
        return;
    SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
    // Handlers of the messages sent above may have destroyed the previous window, so it is checked
    // again before its handle is passed on.
    HWND other = IsWindow(previous) ? previous : nullptr;
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(window)), reinterpret_cast<LPARAM>(other));
    HWND focus = GetFocus();
    // The WM_ACTIVATE handler can activate another window, and then the focus is no longer this
    // call's to clear. A focus on the window itself or on a descendant stays.
    if (state.active == window && focus && focus != window && !isDescendant(window, focus))
        SetFocus(nullptr);
}

void deactivateWindow(bool programStaysActive)
{
    Activation& state = activation();
    // Clearing the active window first makes a nested call from one of the handlers below return
    // early. When no window is active, the whole call does nothing and programActive keeps its
    // value.
    HWND previous = std::exchange(state.active, nullptr);
    if (!previous)
        return;
    state.programActive = programStaysActive;
    tellWindowInactive(previous, nullptr);
    if (!programStaysActive)
        tellProgramActive(false);
    SetFocus(nullptr);
    releaseCaptureIn(previous);
}

void passActivationOn(HWND window)
{
    if (activation().active != window)
        return;
    HWND owner = GetParent(window);
    if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner))
        activateWindow(owner, WA_ACTIVE);
    else
        deactivateWindow(false);
}

void forgetActiveWindow(HWND window)
{
    Activation& state = activation();
    // No messages are sent. Resetting the whole state also clears programActive, so the next
    // activateWindow sends WM_ACTIVATEAPP(TRUE) again.
    if (state.active == window)
        state = Activation();
}

void resetActivation()
{
    activation() = Activation();
}

} // namespace winsys

HWND GetActiveWindow()
{
    return winsys::activation().active;
}
