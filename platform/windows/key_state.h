#pragma once

// The keyboard as the program sees it: the keys down as of the last key message taken off the
// queue. It is the one record of the keys held. GetKeyState reads it, and each key message from
// the screen is finished against it as it is taken off the queue: whether the key was down
// before, whether Alt is down, whether it is a system key. So a key typed ahead finds Shift and
// Alt as they were when it was typed, whenever the program gets to it.
//
// A key is known by the key pressed: its scan code and extended flag (by its virtual key only
// when the keyboard gave no scan code). The record keeps, for each key down, the virtual key it
// was pressed as, which GetKeyState reads; a release lets go of the key pressed whatever virtual
// key it carries, as keypad 2 pressed as VK_DOWN under Shift and let go as VK_NUMPAD2 after it.

#include "platform/windows/display.h"
#include "platform/windows/user_types.h"

#include <optional>
#include <vector>

namespace winsys {

// The Shift messages the keyboard makes around a key that lifts Shift (KeyStroke::liftsShift).
enum class LiftedShift {
    // Not one of them: the key message itself.
    None,
    // WM_KEYUP of the Shift down, just before the key's first press.
    Up,
    // WM_KEYDOWN of that Shift, just after the key's release, when it is still down on the keyboard.
    Down,
};

// What the screen said of a queued key message beside the message.
struct KeyReport {
    // The modifiers the keyboard reported down as the key event happened, when it said.
    std::optional<ModifierKeys> modifiers;
    LiftedShift liftedShift = LiftedShift::None;
    // For the lifted Shift's messages: the key that lifts it.
    KeyStroke lifter;
};

// Finishes a key message from the screen, posted as WM_KEYDOWN, WM_KEYUP or WM_CHAR with an
// lParam that holds the repeat count, the scan code, the extended-key flag and, for a release,
// the previous-state and transition flags:
// - a Shift, Ctrl or Alt that the keyboard reported up when the key event happened (modifiers)
//   was let go where the program could not see it, and counts as released from then on; one that
//   it reported down and that is not held was pressed there, and counts as down from then on (the
//   left key of its kind, standing for either key of the kind: a release of either lets it go, and
//   the next press of either is a repeat);
// - with Alt down (and Ctrl up, which with Alt types characters), and for F10, a key is the
//   system's: WM_SYSKEYDOWN and WM_SYSKEYUP, its characters WM_SYSCHAR;
// - the context flag (bit 29) says that Alt is down;
// - a press of a key already down, which is the screen repeating it, has the previous-state
//   flag (bit 30);
// - a character has the kind and the lParam of the press that typed it;
// - a lifted Shift's message becomes the release or the press of the Shift key concerned, or
//   nothing (false) when there is none: no Shift down before the lifter's first press, the
//   lifter's press a repeat, or the Shift let go while the lifter was down.
// With take, the keyboard changes with the message: a press holds its key down, a release lets
// it go. A character typed without a key of its own (VK_PACKET, no scan code) is never held.
bool finishKeyMessage(MSG& message, const KeyReport& report, bool take);

// The keys down on the keyboard are those, and every other key is up.
void setKeysDown(const std::vector<KeyStroke>& keys);

// True when a key pressed as that virtual key is down.
bool keyDown(WPARAM virtualKey);

void resetKeyState();

} // namespace winsys
