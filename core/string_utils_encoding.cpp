#include "core/string_utils.h"

#include "platform/win32/codepage.h"

#include <climits>

namespace StringUtils {
namespace {

// Converts the whole text and its NUL with the platform's measure-then-convert protocol
// and keeps the result up to its first NUL. `convert` (source, source length, target,
// target capacity) returns the platform call's result; 0 means refused.
template <typename To, typename From, typename Convert>
std::basic_string<To> convertText(const std::basic_string<From>& text, Convert convert)
{
    if (text.size() >= INT_MAX)
        return {};
    const int sourceLength = static_cast<int>(text.size()) + 1;
    const int needed = convert(text.c_str(), sourceLength, nullptr, 0);
    if (needed == 0)
        return {};
    std::basic_string<To> converted(static_cast<std::size_t>(needed), To{});
    if (convert(text.c_str(), sourceLength, converted.data(), needed) == 0)
        return {};
    converted.resize(std::char_traits<To>::length(converted.c_str()));
    return converted;
}

std::u16string narrowToWide(const std::string& text, UINT codePage)
{
    return convertText<char16_t>(text, [codePage](const char* source, int length, char16_t* target, int capacity) {
        return MultiByteToWideChar(codePage, 0, source, length, target, capacity);
    });
}

std::string wideToNarrow(const std::u16string& text, UINT codePage)
{
    return convertText<char>(text, [codePage](const char16_t* source, int length, char* target, int capacity) {
        return WideCharToMultiByte(codePage, 0, source, length, target, capacity, nullptr, nullptr);
    });
}

} // namespace

std::string toUtf8(const std::u16string& text)
{
    return wideToNarrow(text, CP_UTF8);
}

std::u16string fromUtf8(const std::string& text)
{
    return narrowToWide(text, CP_UTF8);
}

std::u16string toWide(const std::string& text)
{
    return narrowToWide(text, CP_THREAD_ACP);
}

std::string toNarrow(const std::u16string& text)
{
    return wideToNarrow(text, CP_THREAD_ACP);
}

} // namespace StringUtils
