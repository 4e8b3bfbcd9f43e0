#pragma once

// The lParam of a key message, as Windows lays it out: the repeat count in the low word, the
// key's scan code in bits 16 to 23, the extended-key flag (bit 24), the context flag (bit 29, Alt
// down), the previous-state flag (bit 30, the key was down before) and the transition flag (bit
// 31, set for a release).

#include "platform/windows/display.h"
#include "platform/windows/messages.h"

namespace winsys {

inline constexpr DWORD extendedKeyFlag = 1u << 24;
inline constexpr DWORD contextFlag = 1u << 29;
inline constexpr DWORD previousStateFlag = 1u << 30;
inline constexpr DWORD transitionFlag = 1u << 31;
// A release was down before and is a transition.
inline constexpr DWORD releaseFlags = previousStateFlag | transitionFlag;

// The left key of each modifier's kind.
inline constexpr KeyStroke leftShiftKey{VK_SHIFT, 0x2A, false};
inline constexpr KeyStroke leftControlKey{VK_CONTROL, 0x1D, false};
inline constexpr KeyStroke leftAltKey{VK_MENU, 0x38, false};

// The lParam of one press (flags 0) or release (releaseFlags) of the key.
inline LPARAM keyParam(const KeyStroke& key, DWORD flags)
{
    constexpr DWORD repeatCountOne = 1;
    DWORD param = repeatCountOne | (key.scanCode & 0xFF) << 16 | (key.extended ? extendedKeyFlag : 0) | flags;
    return static_cast<LPARAM>(param);
}

// The key a key message's lParam names, with the message's virtual key.
inline KeyStroke keyOfParam(WPARAM virtualKey, LPARAM param)
{
    auto bits = static_cast<DWORD>(param);
    return {virtualKey, (bits >> 16) & 0xFF, (bits & extendedKeyFlag) != 0};
}

} // namespace winsys
