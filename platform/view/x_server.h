#pragma once

// A look at the X server apart from Qt (the X headers' macros do not mix with Qt's).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace view {

// True when the X server of that display name accepts a connection.
bool xServerAnswers(const std::string& displayName);

// Asks the X server to repeat a held key by presses alone, without a release before each
// (XKB's detectable auto-repeat), on Qt's connection to it (an Xlib Display). The releases
// would reach the program as releases of the key, since Qt tells them from real ones only when
// the press that follows has already arrived.
void repeatKeysByPressesAlone(void* xDisplay);

// The key codes of the keys down on the keyboard now.
std::vector<std::uint32_t> keyCodesDown(void* xDisplay);

// Whether the keyboard's Num Lock is on.
bool numLockOn(void* xDisplay);

// The character the key of that key code types without a modifier in the keyboard's layout in use
// (its keymap's first-level symbol in the current group), when it types one.
std::optional<char32_t> firstLevelCharacter(void* xDisplay, std::uint32_t keyCode);

} // namespace view
