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

// Letters a to z as A to Z, other characters as they are: how a typed character matches a
// list line's first character or a control's mnemonic.
constexpr char16_t foldCase(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace winsys
