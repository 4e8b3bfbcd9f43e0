#include "platform/windows/text.h"

#include <cstdint>

namespace winsys {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes one code point of UTF-8 at text[pos], advancing pos; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& pos)
{
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    std::uint8_t lead = byte(pos++);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return replacement;
    char32_t value = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80)
            return replacement;
        value = (value << 6) | (byte(pos++) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < smallest[extra] || value > 0x10FFFF || surrogate ? replacement : value;
}

void encodeUtf8(char32_t value, std::string& out)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
        return;
    }
    int extra = value < 0x800 ? 1 : value < 0x10000 ? 2 : 3;
    static constexpr unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(leads[extra] | (value >> (6 * extra)));
    for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
        out += static_cast<char>(0x80 | ((value >> shift) & 0x3F));
}

} // namespace

std::u16string widen(std::string_view text)
{
    std::u16string out;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t value = decodeUtf8(text, pos);
        if (value >= 0x10000) {
            value -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (value >> 10));
            out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
    }
    return out;
}

std::string narrow(std::u16string_view text)
{
    std::string out;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        char32_t value = text[pos];
        if (value >= 0xD800 && value <= 0xDBFF && pos + 1 < text.size() && text[pos + 1] >= 0xDC00 &&
            text[pos + 1] <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (text[++pos] - 0xDC00);
        } else if (value >= 0xD800 && value <= 0xDFFF) {
            value = replacement;
        }
        encodeUtf8(value, out);
    }
    return out;
}

} // namespace winsys
