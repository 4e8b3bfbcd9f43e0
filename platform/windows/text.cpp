#include "platform/windows/text.h"

#include "platform/win32/codepage.h"

#include <climits>
#include <locale.h>
#include <wctype.h>

namespace winsys {

// Text that does not convert (malformed UTF-8, an unpaired surrogate) comes out empty rather
// than altered.
std::u16string widen(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    auto length = static_cast<int>(text.size());
    int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), needed);
    return out;
}

std::string narrow(std::u16string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    auto length = static_cast<int>(text.size());
    int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), needed, nullptr, nullptr);
    return out;
}

ShownText shownText(std::u16string_view text)
{
    ShownText shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'&') {
            shown.text += text[at];
            continue;
        }
        if (++at == text.size())
            break;
        if (text[at] != u'&' && !shown.mnemonic)
            shown.mnemonic = text[at];
        shown.text += text[at];
    }
    return shown;
}

namespace {

// The C library's Unicode character classes, whatever locale the program runs in. Its case
// tables follow the Unicode release of the C library and come with its updates, so the window
// system keeps no table of its own to bring up to date. "C.UTF-8" is part of the C library
// itself: no locale package has to be installed for it.
class UnicodeLocale {
public:
    UnicodeLocale() : handle_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
    ~UnicodeLocale()
    {
        if (handle_)
            freelocale(handle_);
    }
    UnicodeLocale(const UnicodeLocale&) = delete;
    UnicodeLocale& operator=(const UnicodeLocale&) = delete;

    locale_t handle() const { return handle_; }

private:
    locale_t handle_;
};

constexpr char16_t capitalDottedI = u'\u0130';
constexpr char16_t smallDotlessI = u'\u0131';

// Cherokee's small letters, which fold to the capitals that Unicode had first.
bool isSmallCherokee(wint_t c)
{
    return (c >= 0x13F8 && c <= 0x13FD) || (c >= 0xAB70 && c <= 0xABBF);
}

} // namespace

// The small letter of the capital of a character is its simple case fold, with two departures:
// the dotted capital I and the dotless small i fold to themselves (they pair with i and I only in
// Turkic languages), and Cherokee folds to its capitals.
char16_t foldCaseBeyondAscii(char16_t c)
{
    static const UnicodeLocale unicode;
    locale_t locale = unicode.handle();
    if (!locale || c == capitalDottedI || c == smallDotlessI)
        return c;
    wint_t folded = towlower_l(towupper_l(c, locale), locale);
    if (isSmallCherokee(folded))
        folded = towupper_l(folded, locale);
    return folded <= 0xFFFF ? static_cast<char16_t>(folded) : c;
}

} // namespace winsys
