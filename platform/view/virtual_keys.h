#pragma once

// Qt's key events, and the X server's keyboard, as the keys of the window system.

#include "platform/windows/display.h"
#include "platform/windows/messages.h"

#include <QtCore/qnamespace.h>

#include <optional>
#include <string>
#include <vector>

class QKeyEvent;

namespace view {

// The key of a key event, as Windows names it:
// - its scan code and extended flag come from the X key code of the key pressed, so they are
//   the key's own on any keyboard layout;
// - its virtual key: the keypad's digit keys by Windows' rule (KeypadDigitKey: the digit with Num
//   Lock on and Shift up, the movement key otherwise, lifting Shift when Num Lock is on); the
//   keypad's operators as the keypad's; the named keys by name; letters as the letter the key
//   types; the digit row and the punctuation keys by where they lie (VK_OEM_ codes), except that a
//   key where a US keyboard has a letter and that types no letter is named by what it types (the
//   "," of a French keyboard, where a US one has M, is VK_OEM_COMMA); a character typed otherwise
//   as VK_PACKET.
// None for keys the window system does not use.
std::optional<winsys::KeyStroke> keyStroke(const QKeyEvent& event);

// Which of Shift, Ctrl and Alt the keyboard reported down with a key or mouse event, from the
// event's modifiers; AltGr is Ctrl and Alt.
winsys::ModifierKeys modifiersDown(Qt::KeyboardModifiers modifiers);

// The characters a key press typed, without control characters.
std::u16string typedText(const QKeyEvent& event);

// AltGr, on keyboard layouts that have it, is Ctrl and Alt together, as Windows makes it: a press
// of the left Ctrl comes before AltGr's own, and its release after.
bool isAltGr(const QKeyEvent& event);
inline constexpr winsys::KeyStroke altGrControl{VK_CONTROL, 0x1D, false};

// The keys down on the keyboard now, when the X server can say: modifiers, named keys and the
// keypad's digit keys by their scan codes, printing keys by where they lie. None without it.
std::optional<std::vector<winsys::KeyStroke>> keysDownOnKeyboard();

} // namespace view
