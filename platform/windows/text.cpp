#include "platform/windows/text.h"

#include "platform/win32/codepage.h"

#include <climits>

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

} // namespace winsys
