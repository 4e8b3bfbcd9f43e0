#pragma once

// The keys of a PC keyboard as the X server numbers them and as Windows names them.

#include "platform/windows/user_types.h"

#include <cstdint>
#include <optional>

namespace view {

// A key's code in the first scan-code set, which Windows reports in key messages, and whether
// the keyboard sends it as an extended key (with the 0xE0 prefix).
struct ScanCode {
    DWORD code = 0;
    bool extended = false;
};

// The scan code of the key that has that X key code, in the numbering of the X server's evdev
// keycodes (the kernel's key code plus 8); none for a key code of no key that the window system
// names.
std::optional<ScanCode> scanCodeOfKey(std::uint32_t xKeyCode);

// The virtual key of a printing key by where it lies on the keyboard: the digit row, the letters
// and the punctuation keys, named as on a US keyboard; 0 for the other keys.
WPARAM virtualKeyAt(ScanCode key);

// A digit key of the keypad (its decimal point too): Windows names it as its digit (VK_NUMPAD0 to
// 9, VK_DECIMAL) with Num Lock on and Shift up, as its movement key (VK_HOME, VK_UP, ...,
// VK_CLEAR for 5, VK_INSERT for 0, VK_DELETE for the point) otherwise.
struct KeypadDigitKey {
    WPARAM digit = 0;
    WPARAM movement = 0;
};
std::optional<KeypadDigitKey> keypadDigitKeyAt(ScanCode key);

// The virtual key of a key that types no character of its own, by its scan code: Shift, Ctrl, Alt,
// Escape, Tab, Enter, Backspace, Space, the function keys, the keypad's operators and the arrow
// block; 0 for the other keys.
WPARAM namedKeyAt(ScanCode key);

} // namespace view
