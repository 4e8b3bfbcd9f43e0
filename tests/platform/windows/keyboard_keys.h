#pragma once

// Keys of a PC keyboard, as the tests press them through the screen's input: their virtual keys,
// scan codes and extended flags.

#include "platform/windows/display.h"
#include "platform/windows/key_param.h"
#include "platform/windows/messages.h"

namespace windows_test {

inline constexpr winsys::KeyStroke leftShift = winsys::leftShiftKey;
inline constexpr winsys::KeyStroke rightShift{VK_SHIFT, 0x36, false};
inline constexpr winsys::KeyStroke leftControl = winsys::leftControlKey;
inline constexpr winsys::KeyStroke leftAlt = winsys::leftAltKey;
inline constexpr winsys::KeyStroke rightAlt{VK_MENU, 0x38, true};
inline constexpr winsys::KeyStroke tabKey{VK_TAB, 0x0F, false};
inline constexpr winsys::KeyStroke spaceKey{VK_SPACE, 0x39, false};
inline constexpr winsys::KeyStroke functionFour{VK_F4, 0x3E, false};
inline constexpr winsys::KeyStroke functionTen{VK_F10, 0x44, false};

} // namespace windows_test
