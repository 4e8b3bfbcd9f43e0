#include "attr/xml_escape.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace Attr {
namespace {

// How every byte is written; bytes written as themselves have an empty entry.
class EscapeTable {
public:
    EscapeTable()
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        for (int byte = 1; byte < 256; ++byte) {
            if (byte < 0x20 || byte > 0x7E) {
                const char reference[] = {'&', '#', 'x', hex[byte >> 4], hex[byte & 15], ';'};
                set(static_cast<unsigned char>(byte), {reference, sizeof reference});
            }
        }
        set('&', "&amp;");
        set('<', "&lt;");
        set('>', "&gt;");
        set('"', "&quot;");
        set('\'', "&apos;");
    }

    std::string_view operator[](unsigned char byte) const { return {forms[byte].data(), lengths[byte]}; }

private:
    void set(unsigned char byte, std::string_view form)
    {
        std::memcpy(forms[byte].data(), form.data(), form.size());
        lengths[byte] = form.size();
    }

    std::array<std::array<char, 8>, 256> forms{};
    std::array<std::size_t, 256> lengths{};
};

const EscapeTable& escapes()
{
    static const EscapeTable table;
    return table;
}

// Whether text starts with a character reference that the reader decodes
// into one byte: "&#x", two hexadecimal digits, ";". Only such a reference
// is copied as it stands; any other "&#x" is escaped like other text, since
// the reader would refuse it and with it the whole file.
bool startsWithByteReference(std::string_view text)
{
    return text.size() >= 6 && text.substr(0, 3) == "&#x" && std::isxdigit(static_cast<unsigned char>(text[3])) &&
           std::isxdigit(static_cast<unsigned char>(text[4])) && text[5] == ';';
}

} // namespace

void appendQuotedValue(std::string& out, const char* text)
{
    const std::string_view value(text);
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    const EscapeTable& table = escapes();
    out += quote;
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        const unsigned char byte = static_cast<unsigned char>(value[i]);
        const std::string_view form = table[byte];
        if (form.empty()) {
            ++i;
            continue;
        }
        out.append(value.data() + plainStart, i - plainStart);
        if (byte == '&' && startsWithByteReference(value.substr(i))) {
            out.append(value.data() + i, 6);
            i += 6;
        } else {
            out += form;
            ++i;
        }
        plainStart = i;
    }
    out.append(value.data() + plainStart, value.size() - plainStart);
    out += quote;
}

} // namespace Attr
