#include "platform/windows/key_state.h"

#include "platform/windows/key_param.h"
#include "platform/windows/messages.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace winsys {

namespace {

// A key of the keyboard, known by the key pressed: its scan code and whether it is extended (the
// left and right Ctrl, or Enter and the keypad's Enter, are two keys); by its virtual key only
// when the keyboard gave no scan code.
struct KeyId {
    DWORD scanCode = 0;
    bool extended = false;
    WPARAM virtualKey = 0;
    bool operator==(const KeyId&) const = default;
};

KeyId idOf(const KeyStroke& key)
{
    return {key.scanCode, key.extended, key.scanCode ? 0 : key.key};
}

bool isAKey(const KeyStroke& key)
{
    return key.key != VK_PACKET || key.scanCode != 0;
}

struct HeldKey {
    KeyId id;
    // The virtual key it was pressed as, which GetKeyState reads.
    WPARAM pressedAs = 0;
    // Counted down from what a key event reported rather than from a press: the left key of its
    // kind, standing for either key of the kind.
    bool assumed = false;
};

KeyStroke strokeOf(const HeldKey& key)
{
    return {key.pressedAs, key.id.scanCode, key.id.extended};
}

// The keys down.
class HeldKeys {
public:
    bool holds(const KeyId& id) const { return find(id) != keys_.end(); }
    bool anyDown(WPARAM virtualKey) const { return first(virtualKey).has_value(); }
    std::optional<HeldKey> first(WPARAM virtualKey) const
    {
        auto found = std::find_if(keys_.begin(), keys_.end(),
                                  [&](const HeldKey& key) { return key.pressedAs == virtualKey; });
        return found == keys_.end() ? std::nullopt : std::optional<HeldKey>(*found);
    }
    // Holds the key down as pressed as that virtual key. True when it was down already: the key
    // itself, or an assumed key of its kind, which it becomes.
    bool press(const KeyId& id, WPARAM virtualKey)
    {
        auto found = find(id);
        if (found == keys_.end())
            found = findAssumed(virtualKey);
        bool wasDown = found != keys_.end();
        if (!wasDown)
            found = keys_.insert(keys_.end(), HeldKey{});
        *found = {id, virtualKey, false};
        return wasDown;
    }
    // Lets go of the key, or, when it is not held, of an assumed key of its kind.
    void release(const KeyId& id, WPARAM virtualKey)
    {
        auto found = find(id);
        if (found == keys_.end())
            found = findAssumed(virtualKey);
        if (found != keys_.end())
            keys_.erase(found);
    }
    void releaseAll(WPARAM virtualKey)
    {
        std::erase_if(keys_, [&](const HeldKey& key) { return key.pressedAs == virtualKey; });
    }
    // A Shift, Ctrl or Alt pressed where the program could not see it counts as the left key of
    // its kind.
    void assume(WPARAM virtualKey)
    {
        for (const KeyStroke& key : {leftShiftKey, leftControlKey, leftAltKey})
            if (key.key == virtualKey)
                keys_.push_back({idOf(key), virtualKey, true});
    }
    void clear() { keys_.clear(); }

private:
    std::vector<HeldKey>::const_iterator find(const KeyId& id) const
    {
        return std::find_if(keys_.begin(), keys_.end(), [&](const HeldKey& key) { return key.id == id; });
    }
    std::vector<HeldKey>::iterator find(const KeyId& id)
    {
        return std::find_if(keys_.begin(), keys_.end(), [&](const HeldKey& key) { return key.id == id; });
    }
    std::vector<HeldKey>::iterator findAssumed(WPARAM virtualKey)
    {
        return std::find_if(keys_.begin(), keys_.end(),
                            [&](const HeldKey& key) { return key.assumed && key.pressedAs == virtualKey; });
    }

    std::vector<HeldKey> keys_;
};

// The keys down, and the Shift the keyboard let up around a key that lifts it while that Shift is
// still down on the keyboard.
struct KeyTable {
    HeldKeys held;
    std::optional<HeldKey> liftedShift;
};

struct Keyboard {
    KeyTable table;
    // The last press taken: the characters it typed come after it, as its kind and with its lParam.
    UINT lastPress = WM_KEYDOWN;
    LPARAM lastPressParam = 0;
};

Keyboard& keyboard()
{
    static Keyboard instance;
    return instance;
}

KeyStroke keyOf(const MSG& message)
{
    return keyOfParam(message.wParam, message.lParam);
}

// Shift, Ctrl and Alt as the keyboard reported them when the key event happened: one reported up
// was let go, one reported down was pressed, where the program could not see it (in another
// window). The key's own kind is left alone: it may be reported as it was before the event or
// after it. A Shift lifted around a key is still down on the keyboard.
void followReportedModifiers(KeyTable& table, WPARAM key, const ModifierKeys& modifiers)
{
    const std::pair<WPARAM, bool> reported[] = {
        {VK_SHIFT, modifiers.shift}, {VK_CONTROL, modifiers.control}, {VK_MENU, modifiers.alt}};
    for (const auto& [virtualKey, down] : reported) {
        if (virtualKey == key)
            continue;
        bool lifted = virtualKey == VK_SHIFT && table.liftedShift;
        if (!down) {
            table.held.releaseAll(virtualKey);
            if (lifted)
                table.liftedShift.reset();
        } else if (!table.held.anyDown(virtualKey) && !lifted) {
            table.held.assume(virtualKey);
        }
    }
}

// Keys typed with Alt, and F10, are the keys of the window's menu. Alt with Ctrl (AltGr on many
// keyboards) types characters.
bool isSystemKey(bool alt, bool control, WPARAM virtualKey)
{
    return (alt && !control) || virtualKey == VK_F10;
}

void finishPress(MSG& message, HeldKeys& held)
{
    KeyStroke key = keyOf(message);
    bool alt = key.key == VK_MENU || held.anyDown(VK_MENU);
    bool control = key.key == VK_CONTROL || held.anyDown(VK_CONTROL);
    bool wasDown = isAKey(key) && held.press(idOf(key), key.key);
    message.message = isSystemKey(alt, control, key.key) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    message.lParam |= static_cast<LPARAM>((alt ? contextFlag : 0) | (wasDown ? previousStateFlag : 0));
}

void finishRelease(MSG& message, KeyTable& table)
{
    KeyStroke key = keyOf(message);
    bool system = isSystemKey(table.held.anyDown(VK_MENU), table.held.anyDown(VK_CONTROL), key.key);
    message.message = system ? WM_SYSKEYUP : WM_KEYUP;
    table.held.release(idOf(key), key.key);
    if (table.liftedShift && table.liftedShift->id == idOf(key))
        table.liftedShift.reset();
    // The context flag of a release says whether Alt is still down once the key is up.
    if (table.held.anyDown(VK_MENU))
        message.lParam |= static_cast<LPARAM>(contextFlag);
}

// The Shift the keyboard lets up before the first press of a key that lifts it, or down again after
// its release.
bool finishLiftedShift(MSG& message, const KeyReport& report, KeyTable& table)
{
    if (report.liftedShift == LiftedShift::Up) {
        std::optional<HeldKey> shift = table.held.first(VK_SHIFT);
        if (!shift || table.held.holds(idOf(report.lifter)))
            return false;
        message.wParam = VK_SHIFT;
        message.lParam = keyParam(strokeOf(*shift), releaseFlags);
        finishRelease(message, table);
        table.liftedShift = shift;
        return true;
    }
    if (!table.liftedShift)
        return false;
    message.wParam = VK_SHIFT;
    message.lParam = keyParam(strokeOf(*std::exchange(table.liftedShift, std::nullopt)), 0);
    finishPress(message, table.held);
    return true;
}

} // namespace

bool finishKeyMessage(MSG& message, const KeyReport& report, bool take)
{
    Keyboard& state = keyboard();
    if (message.message == WM_CHAR) {
        message.message = state.lastPress == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        message.lParam = state.lastPressParam;
        return true;
    }
    // Only taking the message changes the keyboard; a look works on a copy.
    KeyTable copy;
    KeyTable& table = take ? state.table : (copy = state.table);
    if (report.liftedShift != LiftedShift::None)
        return finishLiftedShift(message, report, table);
    if (report.modifiers)
        followReportedModifiers(table, message.wParam, *report.modifiers);
    if (message.message == WM_KEYDOWN) {
        finishPress(message, table.held);
        if (take) {
            state.lastPress = message.message;
            state.lastPressParam = message.lParam;
        }
    } else if (message.message == WM_KEYUP) {
        finishRelease(message, table);
    }
    return true;
}

void setKeysDown(const std::vector<KeyStroke>& keys)
{
    KeyTable& table = keyboard().table;
    table = KeyTable();
    for (const KeyStroke& key : keys)
        if (isAKey(key))
            table.held.press(idOf(key), key.key);
}

bool keyDown(WPARAM virtualKey)
{
    return keyboard().table.held.anyDown(virtualKey);
}

void resetKeyState()
{
    keyboard() = Keyboard();
}

} // namespace winsys
