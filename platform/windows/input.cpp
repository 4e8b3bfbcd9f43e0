// The screen's keyboard and mouse input, made into the messages Windows makes of it.

#include "platform/windows/display.h"

#include "platform/windows/key_param.h"
#include "platform/windows/key_state.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/messages.h"
#include "platform/windows/mouse_tracking.h"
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
    ScreenToClient(window, &point);
    return PostMessageA(window, message, keys, pointParam(point));
}

// The messages of a mouse button, and its flag among the keys of a mouse message.
struct ButtonMessages {
    WPARAM flag;
    UINT down;
    UINT doubleClick;
    UINT up;
    // Pressed on a part of the window's frame.
    UINT downOnFrame;
};

ButtonMessages messagesOf(MouseButton button)
{
    switch (button) {
    case MouseButton::Right:
        return {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP, WM_NCRBUTTONDOWN};
    case MouseButton::Middle:
        return {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP, WM_NCMBUTTONDOWN};
    case MouseButton::Left:
        break;
    }
    return {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_NCLBUTTONDOWN};
}

// The keys of a mouse message: the buttons held, Shift and Ctrl as the keyboard reported them
// with the event, else as the program knows them.
WPARAM mouseKeysParam(const MouseKeys& keys)
{
    constexpr WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    bool shift = keys.modifiers ? keys.modifiers->shift : GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    bool control = keys.modifiers ? keys.modifiers->control : GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
    return (keys.buttons & buttons) | (shift ? MK_SHIFT : 0) | (control ? MK_CONTROL : 0);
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

BOOL postMousePress(HWND window, bool doubleClick, POINT onScreen, MouseButton button, const MouseKeys& keys)
{
    MessageSourceScope input(MessageSource::Input);
    pointerAt(window, onScreen);
    ButtonMessages messages = messagesOf(button);
    UINT message = doubleClick ? messages.doubleClick : messages.down;
    WPARAM keysParam = mouseKeysParam(keys) | messages.flag;
    HWND target = mouseTarget(window);
    if (target != window)
        return postToClient(target, message, keysParam, onScreen);
    LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, pointParam(onScreen));
    if (hit == HTCLIENT)
        return postToClient(window, message, keysParam, onScreen);
    if (hit == HTNOWHERE)
        return FALSE;
    return PostMessageA(window, messages.downOnFrame, static_cast<WPARAM>(hit), pointParam(onScreen));
}

BOOL postMouseMove(HWND window, POINT onScreen, const MouseKeys& keys)
{
    MessageSourceScope input(MessageSource::Input);
    pointerAt(window, onScreen);
    return postToClient(mouseTarget(window), WM_MOUSEMOVE, mouseKeysParam(keys), onScreen);
}

BOOL postMouseRelease(HWND window, POINT onScreen, MouseButton button, const MouseKeys& keys)
{
    MessageSourceScope input(MessageSource::Input);
    pointerAt(window, onScreen);
    ButtonMessages messages = messagesOf(button);
    return postToClient(mouseTarget(window), messages.up, mouseKeysParam(keys) & ~messages.flag, onScreen);
}

BOOL postMouseWheel(HWND window, POINT onScreen, short turn, const MouseKeys& keys)
{
    MessageSourceScope input(MessageSource::Input);
    pointerAt(window, onScreen);
    WPARAM param = MAKEWPARAM(static_cast<WORD>(mouseKeysParam(keys)), static_cast<WORD>(turn));
    return PostMessageA(window, WM_MOUSEWHEEL, param, pointParam(onScreen));
}

void postMouseLeave(HWND window)
{
    MessageSourceScope input(MessageSource::Input);
    pointerLeft(window);
}

} // namespace winsys
