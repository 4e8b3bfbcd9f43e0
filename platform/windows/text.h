#pragma once

// Narrow text of the window system is UTF-8, wide text UTF-16; text that does not convert
// comes out empty.

#include <algorithm>
#include <string>
#include <string_view>

namespace winsys {

std::u16string widen(std::string_view text);
std::string narrow(std::u16string_view text);

// Copies text into a buffer of size units as the Win32 calls do: cut to fit, always
// terminated when size > 0. Returns the units copied, the terminator not counted.
template <typename Char>
int copyText(std::basic_string_view<Char> text, Char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}

// A control's text as it shows: '&' marks the character after it as the control's mnemonic and does
// not show itself, "&&" shows one '&'. The first character marked is the mnemonic (0 for none).
struct ShownText {
    std::u16string text;
    char16_t mnemonic = 0;
};
ShownText shownText(std::u16string_view text);

// The part of foldCase past ASCII, out of line.
char16_t foldCaseBeyondAscii(char16_t c);

// Unicode's simple case fold of a UTF-16 code unit: how a typed character matches a list line's
// first character or a control's mnemonic, whatever the case of either. Mostly the small letter
// ("Ö" and "ö" fold to "ö"); a surrogate, and a character without case, is itself. ASCII, the
// common case, is folded here.
inline char16_t foldCase(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    return foldCaseBeyondAscii(c);
}

} // namespace winsys
