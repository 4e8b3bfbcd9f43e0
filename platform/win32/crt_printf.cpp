#include "platform/win32/crt_printf.h"

#include "platform/win32/codepage.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// A va_list that can be handed down by reference, whatever va_list is on the target.
struct ArgList {
    va_list list;
};

enum class Length { none, hh, h, l, ll, L, z, j, t, w, i64 };

// One conversion: %[flags][width][.precision][length]conversion.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::none;
    char conversion = 0;

    bool leftAligned() const { return flags.find('-') != std::string::npos; }
};

template <typename Char>
bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

template <typename Char>
int readNumber(const Char*& p)
{
    int value = 0;
    for (; isDigit(*p); ++p)
        value = value < 100000 ? value * 10 + (*p - '0') : value;
    return value;
}

Length readLength(const auto*& p)
{
    const auto at = [&p](const char* text) {
        for (int i = 0; text[i] != '\0'; ++i) {
            if (p[i] != text[i])
                return false;
        }
        return true;
    };
    constexpr std::pair<const char*, Length> lengths[] = {
        {"hh", Length::hh}, {"h", Length::h}, {"ll", Length::ll}, {"l", Length::l}, {"L", Length::L},
        {"z", Length::z},   {"j", Length::j}, {"t", Length::t},   {"w", Length::w}, {"I64", Length::i64},
    };
    for (const auto& [text, length] : lengths) {
        if (at(text)) {
            p += std::char_traits<char>::length(text);
            return length;
        }
    }
    return Length::none;
}

// Reads a conversion after its '%'; nothing when it is not one this library writes.
template <typename Char>
std::optional<Spec> readSpec(const Char*& p, ArgList& args)
{
    Spec spec;
    for (; *p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0'; ++p)
        spec.flags += static_cast<char>(*p);
    if (*p == '*') {
        ++p;
        spec.width = va_arg(args.list, int);
        if (spec.width < 0) {
            spec.flags += '-';
            spec.width = -spec.width;
        }
    } else if (isDigit(*p)) {
        spec.width = readNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            spec.precision = std::max(va_arg(args.list, int), -1);
        } else {
            spec.precision = readNumber(p);
        }
    }
    spec.length = readLength(p);
    const Char conversion = *p;
    constexpr std::string_view conversions = "diouxXcCsSfFeEgGaA%";
    if (conversion <= 0 || conversion > 0x7F || conversions.find(static_cast<char>(conversion)) == std::string_view::npos)
        return std::nullopt;
    ++p;
    spec.conversion = static_cast<char>(conversion);
    return spec;
}

// printf of one value through the C library, `width` in place of the conversion's own.
template <typename Value>
std::string cFormat(const Spec& spec, int width, const char* length, Value value)
{
    std::string format = "%" + spec.flags;
    if (width >= 0)
        format += std::to_string(width);
    if (spec.precision >= 0)
        format += "." + std::to_string(spec.precision);
    format += length;
    format += spec.conversion;
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    return text;
}

// Position where a two-digit exponent needs its third digit, if the text has one.
std::optional<std::size_t> shortExponent(const std::string& text)
{
    const auto e = text.find_first_of("eE");
    if (e == std::string::npos || e + 2 >= text.size())
        return std::nullopt;
    std::size_t digits = 0;
    while (e + 2 + digits < text.size() && isDigit(text[e + 2 + digits]))
        ++digits;
    if (digits >= 3)
        return std::nullopt;
    return e + 2;
}

template <typename Value>
std::string formatFloat(const Spec& spec, const char* length, Value value)
{
    std::string text = cFormat(spec, spec.width, length, value);
    if (spec.conversion == 'a' || spec.conversion == 'A' || !shortExponent(text))
        return text;
    // One column of the width goes to the extra exponent digit.
    text = cFormat(spec, spec.width > 0 ? spec.width - 1 : spec.width, length, value);
    text.insert(*shortExponent(text), 1, '0');
    return text;
}

std::string formatInteger(const Spec& spec, ArgList& args)
{
    const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    long long value = 0;
    unsigned long long unsignedValue = 0;
    switch (spec.length) {
    case Length::ll:
    case Length::j:
    case Length::i64:
        value = va_arg(args.list, long long);
        break;
    case Length::l:
        value = va_arg(args.list, long);
        break;
    case Length::z:
    case Length::t:
        value = static_cast<long long>(va_arg(args.list, std::size_t));
        break;
    default:
        value = va_arg(args.list, int);
        break;
    }
    if (spec.length == Length::h)
        value = isSigned ? static_cast<short>(value) : static_cast<unsigned short>(value);
    else if (spec.length == Length::hh)
        value = isSigned ? static_cast<signed char>(value) : static_cast<unsigned char>(value);
    else if (!isSigned && (spec.length == Length::none || spec.length == Length::w))
        value = static_cast<unsigned>(value);
    else if (!isSigned && spec.length == Length::l)
        value = static_cast<long long>(static_cast<unsigned long>(value));
    unsignedValue = static_cast<unsigned long long>(value);
    return isSigned ? cFormat(spec, spec.width, "ll", value) : cFormat(spec, spec.width, "ll", unsignedValue);
}

// Text of another width in the output's element type; nothing when it cannot be converted.
template <typename Out, typename In>
std::optional<std::basic_string<Out>> convertText(const std::basic_string<In>& text)
{
    if constexpr (std::is_same_v<Out, In>) {
        return text;
    } else {
        if (text.empty())
            return std::basic_string<Out>();
        const int length = static_cast<int>(text.size());
        const auto call = [&](Out* out, int capacity) {
            if constexpr (std::is_same_v<In, char>)
                return MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, out, capacity);
            else
                return WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, out, capacity, nullptr, nullptr);
        };
        const int needed = call(nullptr, 0);
        if (needed == 0)
            return std::nullopt;
        std::basic_string<Out> converted(static_cast<std::size_t>(needed), Out{});
        call(converted.data(), needed);
        return converted;
    }
}

template <typename Out>
class Formatter {
public:
    explicit Formatter(ArgList& args) : args_(args) {}

    // The whole text, or nothing when the format or an argument cannot be written.
    std::optional<std::basic_string<Out>> run(const Out* format)
    {
        std::basic_string<Out> text;
        for (const Out* p = format; *p != 0;) {
            if (*p != '%') {
                text += *p++;
                continue;
            }
            ++p;
            const std::optional<Spec> spec = readSpec(p, args_);
            if (!spec)
                return std::nullopt;
            const std::optional<std::basic_string<Out>> piece = convert(*spec);
            if (!piece)
                return std::nullopt;
            text += *piece;
        }
        return text;
    }

private:
    static constexpr bool wideFunction = std::is_same_v<Out, WCHAR>;

    std::optional<std::basic_string<Out>> convert(const Spec& spec)
    {
        switch (spec.conversion) {
        case '%':
            return std::basic_string<Out>(1, '%');
        case 'c':
        case 'C':
            return isWideArgument(spec) ? padded(spec, std::u16string(1, static_cast<char16_t>(va_arg(args_.list, int))))
                                        : padded(spec, std::string(1, static_cast<char>(va_arg(args_.list, int))));
        case 's':
        case 'S':
            return isWideArgument(spec) ? padded(spec, stringArgument<char16_t>(spec))
                                        : padded(spec, stringArgument<char>(spec));
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            return ascii(formatInteger(spec, args_));
        default:
            return ascii(spec.length == Length::L ? formatFloat(spec, "L", va_arg(args_.list, long double))
                                                  : formatFloat(spec, "", va_arg(args_.list, double)));
        }
    }

    // Lower-case c and s take the function's own width of text, upper-case the other one.
    bool isWideArgument(const Spec& spec) const
    {
        if (spec.length == Length::l || spec.length == Length::w)
            return true;
        if (spec.length == Length::h)
            return false;
        const bool lowerCase = spec.conversion == 'c' || spec.conversion == 's';
        return lowerCase == wideFunction;
    }

    template <typename In>
    std::basic_string<In> stringArgument(const Spec& spec)
    {
        const In* text = va_arg(args_.list, const In*);
        if (text == nullptr) {
            constexpr std::string_view null = "(null)";
            return std::basic_string<In>(null.begin(), null.end());
        }
        std::size_t length = 0;
        while ((spec.precision < 0 || length < static_cast<std::size_t>(spec.precision)) && text[length] != 0)
            ++length;
        return std::basic_string<In>(text, length);
    }

    template <typename In>
    std::optional<std::basic_string<Out>> padded(const Spec& spec, const std::basic_string<In>& text)
    {
        std::optional<std::basic_string<Out>> converted = convertText<Out>(text);
        if (!converted || spec.width < 0 || converted->size() >= static_cast<std::size_t>(spec.width))
            return converted;
        const std::size_t padding = static_cast<std::size_t>(spec.width) - converted->size();
        converted->insert(spec.leftAligned() ? converted->size() : 0, padding, ' ');
        return converted;
    }

    static std::basic_string<Out> ascii(const std::string& text) { return {text.begin(), text.end()}; }

    ArgList& args_;
};

template <typename Out>
int formatInto(Out* buffer, std::size_t size, const Out* format, va_list args)
{
    if (buffer == nullptr || size == 0)
        return -1;
    buffer[0] = 0;
    if (format == nullptr)
        return -1;
    ArgList copy;
    va_copy(copy.list, args);
    const std::optional<std::basic_string<Out>> text = Formatter<Out>(copy).run(format);
    va_end(copy.list);
    if (!text || text->size() >= size)
        return -1;
    std::char_traits<Out>::copy(buffer, text->c_str(), text->size() + 1);
    return static_cast<int>(text->size());
}

} // namespace

int vsprintf_s(char* buffer, std::size_t size, const char* format, va_list args)
{
    return formatInto(buffer, size, format, args);
}

int sprintf_s(char* buffer, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vsprintf_s(buffer, size, format, args);
    va_end(args);
    return result;
}

int vswprintf_s(WCHAR* buffer, std::size_t size, const WCHAR* format, va_list args)
{
    return formatInto(buffer, size, format, args);
}

int swprintf_s(WCHAR* buffer, std::size_t size, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vswprintf_s(buffer, size, format, args);
    va_end(args);
    return result;
}
