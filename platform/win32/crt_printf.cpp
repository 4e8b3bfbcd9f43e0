/*
 * Formats printf-style text into a caller's buffer, narrow or UTF-16, with string and exponent
 * rules that differ from the C library's. The four public functions meet in formatInto, which runs
 * a Formatter over the format: readDirective parses one conversion, convert takes its argument and
 * renders it, and the pieces are joined in a string. Numbers go through snprintf with a rebuilt
 * narrow format; characters and strings are converted to the output's width and padded here. The
 * shared ArgList has to advance in format order, and one failed piece fails the whole call with
 * -1.
 */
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
struct Directive {
    std::string flags;
    // -1 stands for not given, in width and precision alike; a precision of 0 is a real one.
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
    // Digits beyond the cap are read but dropped, so the value stays at 999999 or below and cannot
    // overflow.
    for (; isDigit(*p); ++p)
        value = value < 100000 ? value * 10 + (*p - '0') : value;
    return value;
}

Length readLength(const auto*& p)
{
    // A NUL in the format differs from every character in the table, so the test never looks past
    // the end.
    const auto at = [&p](const char* text) {
        for (int i = 0; text[i] != '\0'; ++i) {
            if (p[i] != text[i])
                return false;
        }
        return true;
    };
    // The doubled letters come before the single ones, or "lld" would be read as l followed by an
    // unknown conversion.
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
std::optional<Directive> readDirective(const Char*& p, ArgList& args)
{
    Directive directive;
    for (; *p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0'; ++p)
        directive.flags += static_cast<char>(*p);
    if (*p == '*') {
        ++p;
        // Star arguments are taken here, before the value: "%*.*f" consumes width, precision, then
        // the number.
        directive.width = va_arg(args.list, int);
        // As in C, -8 from the argument means left-aligned in 8 columns.
        if (directive.width < 0) {
            directive.flags += '-';
            directive.width = -directive.width;
        }
    } else if (isDigit(*p)) {
        directive.width = readNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            // Any negative precision counts as none given.
            directive.precision = std::max(va_arg(args.list, int), -1);
        } else {
            directive.precision = readNumber(p);
        }
    }
    directive.length = readLength(p);
    const Char conversion = *p;
    constexpr std::string_view conversions = "diouxXcCsSfFeEgGaA%";
    // A lone % at the end stops here on the NUL, before p could pass it. Wide characters above
    // 0x7F are refused before the cast, which would turn U+0164 into 'd'. %n and %p are not in the
    // list and fail too.
    if (conversion <= 0 || conversion > 0x7F || conversions.find(static_cast<char>(conversion)) == std::string_view::npos)
        return std::nullopt;
    ++p;
    directive.conversion = static_cast<char>(conversion);
    return directive;
}

// printf of one value through the C library, `width` in place of the conversion's own.
template <typename Value>
std::string cFormat(const Directive& directive, int width, const char* length, Value value)
{
    std::string format = "%" + directive.flags;
    if (width >= 0)
        format += std::to_string(width);
    if (directive.precision >= 0)
        format += "." + std::to_string(directive.precision);
    format += length;
    format += directive.conversion;
    // The first call only measures; the value's type has to match the length and conversion in the
    // rebuilt format.
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    // The NUL lands on the string's own terminator.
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
    // Just after the sign: index 5 in "1.5e+00".
    return e + 2;
}

template <typename Value>
std::string formatFloat(const Directive& directive, const char* length, Value value)
{
    std::string text = cFormat(directive, directive.width, length, value);
    // Hexadecimal floats are left alone: their exponent follows a p, and an e in them is a digit.
    if (directive.conversion == 'a' || directive.conversion == 'A' || !shortExponent(text))
        return text;
    // One column of the width goes to the extra exponent digit.
    text = cFormat(directive, directive.width > 0 ? directive.width - 1 : directive.width, length, value);
    // With %10.1e, 1.5 is printed 9 wide and the inserted 0 makes it 10, ending in "1.5e+000". The
    // position is looked up again because the narrower text may have less padding in front.
    text.insert(*shortExponent(text), 1, '0');
    return text;
}

std::string formatInteger(const Directive& directive, ArgList& args)
{
    const bool isSigned = directive.conversion == 'd' || directive.conversion == 'i';
    long long value = 0;
    unsigned long long unsignedValue = 0;
    // The type taken must be the one passed, or later arguments would be misread. The default
    // covers char and short as well, which C promotes to int.
    switch (directive.length) {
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
    // Narrowed to the named size, because everything is printed as long long: 65535 gives -1 with
    // %hd but 65535 with %hu, and -1 with %u gives 4294967295 instead of a 64-bit value.
    if (directive.length == Length::h)
        value = isSigned ? static_cast<short>(value) : static_cast<unsigned short>(value);
    else if (directive.length == Length::hh)
        value = isSigned ? static_cast<signed char>(value) : static_cast<unsigned char>(value);
    else if (!isSigned && (directive.length == Length::none || directive.length == Length::w))
        value = static_cast<unsigned>(value);
    else if (!isSigned && directive.length == Length::l)
        value = static_cast<long long>(static_cast<unsigned long>(value));
    unsignedValue = static_cast<unsigned long long>(value);
    return isSigned ? cFormat(directive, directive.width, "ll", value) : cFormat(directive, directive.width, "ll", unsignedValue);
}

// Text of another width in the output's element type; nothing when it cannot be converted.
template <typename Out, typename In>
std::optional<std::basic_string<Out>> convertText(const std::basic_string<In>& text)
{
    if constexpr (std::is_same_v<Out, In>) {
        return text;
    } else {
        // Length 0 is an error to the conversion calls, so empty text is answered here.
        if (text.empty())
            return std::basic_string<Out>();
        const int length = static_cast<int>(text.size());
        const auto call = [&](Out* out, int capacity) {
            if constexpr (std::is_same_v<In, char>)
                return MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, out, capacity);
            else
                return WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, out, capacity, nullptr, nullptr);
        };
        // Measures first; 0 reports text that is malformed, and the whole formatting then fails.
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
            const std::optional<Directive> directive = readDirective(p, args_);
            if (!directive)
                return std::nullopt;
            const std::optional<std::basic_string<Out>> piece = convert(*directive);
            if (!piece)
                return std::nullopt;
            text += *piece;
        }
        return text;
    }

private:
    static constexpr bool wideFunction = std::is_same_v<Out, WCHAR>;

    std::optional<std::basic_string<Out>> convert(const Directive& directive)
    {
        switch (directive.conversion) {
        case '%':
            return std::basic_string<Out>(1, '%');
        case 'c':
        case 'C':
            return isWideArgument(directive) ? padded(directive, std::u16string(1, static_cast<char16_t>(va_arg(args_.list, int))))
                                        : padded(directive, std::string(1, static_cast<char>(va_arg(args_.list, int))));
        case 's':
        case 'S':
            return isWideArgument(directive) ? padded(directive, stringArgument<char16_t>(directive))
                                        : padded(directive, stringArgument<char>(directive));
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            return ascii(formatInteger(directive, args_));
        default:
            return ascii(directive.length == Length::L ? formatFloat(directive, "L", va_arg(args_.list, long double))
                                                  : formatFloat(directive, "", va_arg(args_.list, double)));
        }
    }

    // Lower-case c and s take the function's own width of text, upper-case the other one.
    bool isWideArgument(const Directive& directive) const
    {
        // The length wins over the letter's case: %hs is narrow and %ls wide in both functions.
        if (directive.length == Length::l || directive.length == Length::w)
            return true;
        if (directive.length == Length::h)
            return false;
        const bool lowerCase = directive.conversion == 'c' || directive.conversion == 's';
        // In swprintf_s %s is wide and %S narrow; in sprintf_s the reverse.
        return lowerCase == wideFunction;
    }

    template <typename In>
    std::basic_string<In> stringArgument(const Directive& directive)
    {
        const In* text = va_arg(args_.list, const In*);
        if (text == nullptr) {
            constexpr std::string_view null = "(null)";
            // Given whole even when the precision is shorter.
            return std::basic_string<In>(null.begin(), null.end());
        }
        std::size_t length = 0;
        // The precision is tested before the element is read, so %.3s works on an array of three
        // without a NUL. It counts elements of the argument, before conversion.
        while ((directive.precision < 0 || length < static_cast<std::size_t>(directive.precision)) && text[length] != 0)
            ++length;
        return std::basic_string<In>(text, length);
    }

    template <typename In>
    std::optional<std::basic_string<Out>> padded(const Directive& directive, const std::basic_string<In>& text)
    {
        std::optional<std::basic_string<Out>> converted = convertText<Out>(text);
        // The width counts elements after conversion: a wide é in a narrow field of 4 is two bytes
        // and two spaces.
        if (!converted || directive.width < 0 || converted->size() >= static_cast<std::size_t>(directive.width))
            return converted;
        const std::size_t padding = static_cast<std::size_t>(directive.width) - converted->size();
        // Padding uses spaces even under the 0 flag.
        converted->insert(directive.leftAligned() ? converted->size() : 0, padding, ' ');
        return converted;
    }

    // Widens element by element, which suffices for the digits, signs and letters of numbers.
    static std::basic_string<Out> ascii(const std::string& text) { return {text.begin(), text.end()}; }

    ArgList& args_;
};

template <typename Out>
int formatInto(Out* buffer, std::size_t size, const Out* format, va_list args)
{
    if (buffer == nullptr || size == 0)
        return -1;
    // Set before formatting, so that a failure from here on leaves the empty text.
    buffer[0] = 0;
    if (format == nullptr)
        return -1;
    ArgList copy;
    // The Formatter advances this copy and leaves the caller's list where it was.
    va_copy(copy.list, args);
    const std::optional<std::basic_string<Out>> text = Formatter<Out>(copy).run(format);
    va_end(copy.list);
    // Nothing is cut to fit: five characters need a size of 6 for the NUL.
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
