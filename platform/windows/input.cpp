// The screen's keyboard and mouse input, made into the messages Windows makes of it.

#include "platform/windows/display.h"

#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/messages.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <array>
#include <utility>

namespace winsys {

namespace {

constexpr DWORD repeatCountOne = 1;
constexpr DWORD extendedKeyFlag = 1u << 24;
constexpr DWORD previousStateFlag = 1u << 30;
constexpr DWORD transitionFlag = 1u << 31;

// The scan code a PC keyboard sends for a key, in the first scan-code set, which Windows reports;
// 0 for keys the keyboard has none of (a character typed otherwise).
DWORD scanCode(WPARAM key)
{
    static constexpr std::pair<WPARAM, DWORD> named[] = {
        {VK_ESCAPE, 0x01}, {VK_TAB, 0x0F},  {VK_RETURN, 0x1C}, {VK_SHIFT, 0x2A}, {VK_SPACE, 0x39},
        {VK_F1, 0x3B},     {VK_HOME, 0x47}, {VK_UP, 0x48},     {VK_PRIOR, 0x49}, {VK_LEFT, 0x4B},
        {VK_RIGHT, 0x4D},  {VK_END, 0x4F},  {VK_DOWN, 0x50},   {VK_NEXT, 0x51},
    };
    for (const auto& [virtualKey, code] : named)
        if (virtualKey == key)
            return code;
    if (key == '0')
        return 0x0B;
    if (key >= '1' && key <= '9')
        return 0x02 + static_cast<DWORD>(key - '1');
    // The letter rows from their left ends.
    static constexpr std::pair<const char*, DWORD> rows[] = {
        {"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
    for (const auto& [letters, first] : rows)
        for (DWORD column = 0; letters[column]; ++column)
            if (static_cast<WPARAM>(letters[column]) == key)
                return first + column;
    return 0;
}

// The keys down as the display reported them: a press of a key already down is its repeat.
std::array<bool, 256>& keysHeld()
{
    static std::array<bool, 256> held{};
    return held;
}

LPARAM keyParam(WPARAM key, bool extended, DWORD flags)
{
    DWORD param = repeatCountOne | scanCode(key) << 16 | (extended ? extendedKeyFlag : 0) | flags;
    return static_cast<LPARAM>(param);
}

POINT inClient(HWND window, POINT onScreen)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {onScreen.x - origin.x, onScreen.y - origin.y};
}

LPARAM pointParam(POINT point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// Mouse input goes to the window that has captured the mouse, else to the one under the pointer.
HWND mouseTarget(HWND under)
{
    HWND capture = GetCapture();
    return capture ? capture : under;
}

BOOL postToClient(HWND window, UINT message, WPARAM keys, POINT onScreen)
{
    MessageSourceScope input(MessageSource::Input);
    return PostMessageA(window, message, keys, pointParam(inClient(window, onScreen)));
}

} // namespace

BOOL postKeyPress(HWND window, WPARAM key, bool extended, std::u16string_view typed)
{
    MessageSourceScope input(MessageSource::Input);
    bool repeat = std::exchange(keysHeld()[key & 0xFF], true);
    LPARAM param = keyParam(key, extended, repeat ? previousStateFlag : 0);
    if (!postKeyboardInput(window, WM_KEYDOWN, key, param))
        return FALSE;
    for (char16_t character : typed)
        postKeyboardInput(window, WM_CHAR, character, param);
    return TRUE;
}

BOOL postKeyRelease(HWND window, WPARAM key, bool extended)
{
    MessageSourceScope input(MessageSource::Input);
    keysHeld()[key & 0xFF] = false;
    return postKeyboardInput(window, WM_KEYUP, key, keyParam(key, extended, previousStateFlag | transitionFlag));
}

void forgetKeysHeld()
{
    keysHeld().fill(false);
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
