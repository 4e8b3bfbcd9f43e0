// The screen's keyboard and mouse input, made into the messages Windows makes of it.

#include "platform/windows/display.h"

#include "platform/windows/key_param.h"
#include "platform/windows/key_state.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/messages.h"
#include "platform/windows/points.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace winsys {

namespace {

// The Shift message the keyboard makes around a key that lifts Shift, queued as the left Shift's;
// which Shift it is, and whether there is one, is known as it is taken off the queue.
BOOL postLiftedShift(HWND window, LiftedShift which, const KeyStroke& lifter)
{
    bool up = which == LiftedShift::Up;
    return postKeyboardInput(window, up ? WM_KEYUP : WM_KEYDOWN, VK_SHIFT,
                             keyParam(leftShiftKey, up ? releaseFlags : 0), {std::nullopt, which, lifter});
}

KeyReport reported(std::optional<ModifierKeys> modifiers)
{
    KeyReport report;
    report.modifiers = modifiers;
    return report;
}

// Mouse input goes to the window that has captured the mouse, else to the one under the pointer
// unless it is disabled.
HWND mouseTarget(HWND under)
{
    if (HWND capture = GetCapture())
        return capture;
    return IsWindowEnabled(under) ? under : nullptr;
}

BOOL postToClient(HWND window, UINT message, WPARAM keys, POINT point)
{
    if (!window)
        return FALSE;
    MessageSourceScope input(MessageSource::Input);
    ScreenToClient(window, &point);
    return PostMessageA(window, message, keys, pointParam(point));
}

} // namespace

BOOL postKeyPress(HWND window, const KeyStroke& key, std::u16string_view typed, std::optional<ModifierKeys> modifiers)
{
    MessageSourceScope input(MessageSource::Input);
    LPARAM param = keyParam(key, 0);
    if (key.liftsShift && !postLiftedShift(window, LiftedShift::Up, key))
        return FALSE;
    if (!postKeyboardInput(window, WM_KEYDOWN, key.key, param, reported(modifiers)))
        return FALSE;
    for (char16_t character : typed)
        postKeyboardInput(window, WM_CHAR, character, param, {});
    return TRUE;
}

BOOL postKeyRelease(HWND window, const KeyStroke& key, std::optional<ModifierKeys> modifiers)
{
    MessageSourceScope input(MessageSource::Input);
    if (!postKeyboardInput(window, WM_KEYUP, key.key, keyParam(key, releaseFlags), reported(modifiers)))
        return FALSE;
    return !key.liftsShift || postLiftedShift(window, LiftedShift::Down, key);
}

BOOL postMousePress(HWND window, bool doubleClick, POINT onScreen)
{
    UINT message = doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    HWND target = mouseTarget(window);
    if (target != window)
        return postToClient(target, message, MK_LBUTTON, onScreen);
    MessageSourceScope input(MessageSource::Input);
    LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, pointParam(onScreen));
    if (hit == HTCLIENT)
        return postToClient(window, message, MK_LBUTTON, onScreen);
    if (hit == HTNOWHERE)
        return FALSE;
    return PostMessageA(window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), pointParam(onScreen));
}

BOOL postMouseMove(HWND window, POINT onScreen)
{
    return postToClient(mouseTarget(window), WM_MOUSEMOVE, MK_LBUTTON, onScreen);
}

BOOL postMouseRelease(HWND window, POINT onScreen)
{
    return postToClient(mouseTarget(window), WM_LBUTTONUP, 0, onScreen);
}

} // namespace winsys
