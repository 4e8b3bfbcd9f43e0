#include "platform/windows/key_state.h"

#include "platform/windows/messages.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace winsys {

namespace {

constexpr DWORD contextFlag = 1u << 29;
constexpr DWORD previousStateFlag = 1u << 30;

// A key of the keyboard, known by its virtual key, its scan code and whether it is extended: the
// left and right Ctrl, or Enter and the keypad's Enter, are two keys.
struct Key {
    WPARAM virtualKey = 0;
    DWORD scanCode = 0;
    bool extended = false;
    bool operator==(const Key&) const = default;
};

// The keys down.
class HeldKeys {
public:
    bool holds(const Key& key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }
    bool anyDown(WPARAM virtualKey) const { return anyDownBut(virtualKey, Key{}); }
    // Whether a key of that virtual key other than the one given is down.
    bool anyDownBut(WPARAM virtualKey, const Key& except) const
    {
        return std::any_of(keys_.begin(), keys_.end(),
                           [&](const Key& key) { return key.virtualKey == virtualKey && !(key == except); });
    }
    void press(const Key& key)
    {
        if (!holds(key))
            keys_.push_back(key);
    }
    void release(const Key& key) { std::erase(keys_, key); }
    void releaseAll(WPARAM virtualKey)
    {
        std::erase_if(keys_, [&](const Key& key) { return key.virtualKey == virtualKey; });
    }
    void clear() { keys_.clear(); }

private:
    std::vector<Key> keys_;
};

struct Keyboard {
    HeldKeys held;
    // The last press taken: the characters it typed come after it, as its kind and with its lParam.
    UINT lastPress = WM_KEYDOWN;
    LPARAM lastPressParam = 0;
};

Keyboard& keyboard()
{
    static Keyboard instance;
    return instance;
}

Key keyOf(const MSG& message)
{
    auto bits = static_cast<DWORD>(message.lParam);
    return {message.wParam, (bits >> 16) & 0xFF, ((bits >> 24) & 1) != 0};
}

bool isAKey(const Key& key)
{
    return key.virtualKey != VK_PACKET || key.scanCode != 0;
}

// Shift, Ctrl and Alt that the keyboard says are up when the key event happened were let go
// where the program could not see it (in another window). The key's own kind is left alone: it
// may be reported as it was before the event or after it.
void releaseModifiersReportedUp(HeldKeys& held, const Key& key, const ModifierKeys& modifiers)
{
    const std::pair<WPARAM, bool> reported[] = {
        {VK_SHIFT, modifiers.shift}, {VK_CONTROL, modifiers.control}, {VK_MENU, modifiers.alt}};
    for (const auto& [virtualKey, down] : reported)
        if (!down && virtualKey != key.virtualKey)
            held.releaseAll(virtualKey);
}

// Keys typed with Alt, and F10, are the keys of the window's menu. Alt with Ctrl (AltGr on many
// keyboards) types characters.
bool isSystemKey(bool alt, bool control, WPARAM virtualKey)
{
    return (alt && !control) || virtualKey == VK_F10;
}

void finishPress(MSG& message, HeldKeys& held)
{
    Key key = keyOf(message);
    bool wasDown = held.holds(key);
    bool alt = key.virtualKey == VK_MENU || held.anyDown(VK_MENU);
    bool control = key.virtualKey == VK_CONTROL || held.anyDown(VK_CONTROL);
    message.message = isSystemKey(alt, control, key.virtualKey) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    message.lParam |= static_cast<LPARAM>((alt ? contextFlag : 0) | (wasDown ? previousStateFlag : 0));
    if (isAKey(key))
        held.press(key);
}

void finishRelease(MSG& message, HeldKeys& held)
{
    Key key = keyOf(message);
    bool system = isSystemKey(held.anyDown(VK_MENU), held.anyDown(VK_CONTROL), key.virtualKey);
    message.message = system ? WM_SYSKEYUP : WM_KEYUP;
    // The context flag of a release says whether Alt is still down once the key is up.
    if (held.anyDownBut(VK_MENU, key))
        message.lParam |= static_cast<LPARAM>(contextFlag);
    held.release(key);
}

} // namespace

void finishKeyMessage(MSG& message, const std::optional<ModifierKeys>& modifiers, bool take)
{
    Keyboard& state = keyboard();
    if (message.message == WM_CHAR) {
        message.message = state.lastPress == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        message.lParam = state.lastPressParam;
        return;
    }
    // Only taking the message changes the keyboard; a look works on a copy.
    HeldKeys copy;
    HeldKeys& held = take ? state.held : (copy = state.held);
    if (modifiers)
        releaseModifiersReportedUp(held, keyOf(message), *modifiers);
    if (message.message == WM_KEYDOWN) {
        finishPress(message, held);
        if (take) {
            state.lastPress = message.message;
            state.lastPressParam = message.lParam;
        }
    } else if (message.message == WM_KEYUP) {
        finishRelease(message, held);
    }
}

void releaseAllKeys()
{
    keyboard().held.clear();
}

bool keyDown(WPARAM virtualKey)
{
    return keyboard().held.anyDown(virtualKey);
}

void resetKeyState()
{
    keyboard() = Keyboard();
}

} // namespace winsys
