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

} // namespace view
