// The screen's keyboard and mouse input, made into the messages Windows makes of it.

#include "platform/windows/display.h"

#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/messages.h"
#include "platform/windows/points.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace winsys {

namespace {

constexpr DWORD repeatCountOne = 1;
constexpr DWORD extendedKeyFlag = 1u << 24;
constexpr DWORD previousStateFlag = 1u << 30;
constexpr DWORD transitionFlag = 1u << 31;

LPARAM keyParam(const KeyStroke& key, DWORD flags)
{
    DWORD param = repeatCountOne | (key.scanCode & 0xFF) << 16 | (key.extended ? extendedKeyFlag : 0) | flags;
    return static_cast<LPARAM>(param);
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
    if (!postKeyboardInput(window, WM_KEYDOWN, key.key, param, modifiers))
        return FALSE;
    for (char16_t character : typed)
        postKeyboardInput(window, WM_CHAR, character, param, std::nullopt);
    return TRUE;
}

BOOL postKeyRelease(HWND window, const KeyStroke& key, std::optional<ModifierKeys> modifiers)
{
    MessageSourceScope input(MessageSource::Input);
    return postKeyboardInput(window, WM_KEYUP, key.key, keyParam(key, previousStateFlag | transitionFlag),
                             modifiers);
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
