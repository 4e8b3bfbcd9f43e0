#pragma once

// The keyboard as the program sees it: the keys down as of the last key message taken off the
// queue. It is the one record of the keys held. GetKeyState reads it, and each key message from
// the screen is finished against it as it is taken off the queue: whether the key was down
// before, whether Alt is down, whether it is a system key. So a key typed ahead finds Shift and
// Alt as they were when it was typed, whenever the program gets to it.

#include "platform/windows/display.h"
#include "platform/windows/user_types.h"

#include <optional>

namespace winsys {

// Finishes a key message from the screen, posted as WM_KEYDOWN, WM_KEYUP or WM_CHAR with an
// lParam that holds the repeat count, the scan code, the extended-key flag and, for a release,
// the previous-state and transition flags:
// - a Shift, Ctrl or Alt that the keyboard reported up when the key event happened (modifiers)
//   was let go where the program could not see it, and counts as released from then on;
// - with Alt down (and Ctrl up, which with Alt types characters), and for F10, a key is the
//   system's: WM_SYSKEYDOWN and WM_SYSKEYUP, its characters WM_SYSCHAR;
// - the context flag (bit 29) says that Alt is down;
// - a press of a key already down, which is the screen repeating it, has the previous-state
//   flag (bit 30);
// - a character has the kind and the lParam of the press that typed it.
// With take, the keyboard changes with the message: a press holds its key down, a release lets
// it go. A character typed without a key of its own (VK_PACKET, no scan code) is never held.
void finishKeyMessage(MSG& message, const std::optional<ModifierKeys>& modifiers, bool take);

// The program's window lost the keyboard: every key counts as released, without a WM_KEYUP.
void releaseAllKeys();

// True when a key of that virtual key is down.
bool keyDown(WPARAM virtualKey);

void resetKeyState();

} // namespace winsys
