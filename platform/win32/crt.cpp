#include "platform/win32/crt.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <limits>

namespace {

using Limits = std::numeric_limits<double>;

// Every finite double is a decimal fraction with at most this many digits on each side.
constexpr int maxIntegerDigits = Limits::max_exponent10 + 1;
constexpr int maxFractionDigits = Limits::digits - Limits::min_exponent;
constexpr int maxSignificantDigits = 767;

// Digits printed beyond the last one a caller needs, so that the conversion's own rounding
// at the end of its output cannot reach the needed digits unnoticed.
constexpr int guardDigits = 24;

// Significant digits of a finite magnitude's exact decimal value, counting trailing zeros
// of an integer as significant (an upper bound is all that is needed).
int exactSignificantDigits(double magnitude)
{
    if (magnitude == 0.0)
        return 0;
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, Limits::digits));
    int exponent = binaryExponent - Limits::digits;
    const int trailingZeroBits = std::countr_zero(mantissa);
    mantissa >>= trailingZeroBits;
    exponent += trailingZeroBits;
    if (exponent >= 0)
        return static_cast<int>(std::floor(std::log10(magnitude))) + 2; // one to spare for log10 rounding
    // mantissa * 2^exponent = mantissa * 5^-exponent / 10^-exponent: the digits of
    // mantissa * 5^-exponent, at most 17 plus log10(5) for every binary fraction digit.
    return Limits::max_digits10 + static_cast<int>(std::ceil(-exponent * std::log10(5.0)));
}

// The exact decimal value of a finite magnitude: its significant digits without leading
// and trailing zeros, and the position of the decimal point relative to the first of them.
// Digits are exact at least through index `through`; digit() gives '0' past the known ones.
struct ExactDigits {
    ExactDigits(double magnitude, int through);

    char digit(int index) const { return index < length ? text[index] : '0'; }

    char text[maxIntegerDigits + maxFractionDigits];
    int length = 0;
    int point = 0;

private:
    bool readLeading(double magnitude, int through);
    void readAll(double magnitude);
    void dropTrailingZeros();
};

ExactDigits::ExactDigits(double magnitude, int through)
{
    if (!readLeading(magnitude, std::max(through, 0)))
        readAll(magnitude);
    dropTrailingZeros();
}

// The leading digits from the correctly rounded exponent form, with guard digits after the
// needed ones. They are exact when the printed digits hold the whole value, or when the
// guard digits are not all zero: only a carry from beyond the guards would turn them all
// into zeros. False when that cannot be ruled out.
bool ExactDigits::readLeading(double magnitude, int through)
{
    const int printed = std::min(std::max(through + 1 + guardDigits, 2 * Limits::max_digits10), maxSignificantDigits + 1);
    char output[maxSignificantDigits + 16];
    *std::to_chars(output, output + sizeof output - 1, magnitude, std::chars_format::scientific, printed - 1).ptr = '\0';
    const char* c = output;
    for (; *c != 'e'; ++c) {
        if (*c != '.')
            text[length++] = *c;
    }
    point = magnitude == 0.0 ? 0 : std::atoi(c + 1) + 1;
    if (exactSignificantDigits(magnitude) <= printed)
        return true;
    const bool guardsAllZero = std::all_of(text + std::min(through + 1, length), text + length,
                                           [](char d) { return d == '0'; });
    if (!guardsAllZero)
        return true;
    length = 0;
    return false;
}

// Every digit of the value, from the fixed form with all fraction digits a double can have.
void ExactDigits::readAll(double magnitude)
{
    char printed[maxIntegerDigits + 1 + maxFractionDigits + 1];
    *std::to_chars(printed, printed + sizeof printed - 1, magnitude, std::chars_format::fixed, maxFractionDigits).ptr = '\0';
    int integerDigits = 0;
    int leadingZeros = 0;
    bool inFraction = false;
    for (const char* c = printed; *c != '\0'; ++c) {
        if (*c == '.') {
            inFraction = true;
            continue;
        }
        integerDigits += inFraction ? 0 : 1;
        if (length == 0 && *c == '0')
            ++leadingZeros;
        else
            text[length++] = *c;
    }
    point = length == 0 ? 0 : integerDigits - leadingZeros;
}

void ExactDigits::dropTrailingZeros()
{
    while (length > 0 && text[length - 1] == '0')
        --length;
    if (length == 0)
        point = 0;
}

// Bounded writing of a NUL-terminated text into a caller's buffer.
class TextOut {
public:
    TextOut(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}

    void put(char c)
    {
        if (used_ + 1 < size_)
            buffer_[used_] = c;
        else
            fits_ = false;
        ++used_;
    }
    void put(const char* text, int length) { std::for_each(text, text + length, [this](char c) { put(c); }); }

    // Ends the text; on overflow the buffer holds the empty text and ERANGE is returned.
    errno_t finish()
    {
        buffer_[fits_ ? used_ : 0] = '\0';
        return fits_ ? 0 : ERANGE;
    }

private:
    char* buffer_;
    std::size_t size_;
    std::size_t used_ = 0;
    bool fits_ = true;
};

// The first `count` digits of `exact` (none when count <= 0), rounded half away from zero at
// the next digit. A carry out of the first digit gives 1 followed by zeros and moves the
// point one place right; the digits then number count + 1 when `growOnCarry`, else count.
struct RoundedDigits {
    RoundedDigits(const ExactDigits& exact, int count, bool growOnCarry);

    char text[maxIntegerDigits + maxFractionDigits + 1];
    int length = 0;
    int point = 0;
};

RoundedDigits::RoundedDigits(const ExactDigits& exact, int count, bool growOnCarry)
{
    point = exact.point;
    const bool roundUp = count >= 0 && exact.digit(count) >= '5';
    length = std::max(count, 0);
    for (int i = 0; i < length; ++i)
        text[i] = exact.digit(i);
    if (!roundUp)
        return;
    int i = length - 1;
    for (; i >= 0 && text[i] == '9'; --i)
        text[i] = '0';
    if (i >= 0) {
        ++text[i];
        return;
    }
    // Every digit carried: 0.96 -> 1.0, 999 -> 1000.
    std::fill(text, text + length, '0');
    if (growOnCarry || length == 0)
        text[length++] = '0';
    text[0] = '1';
    ++point;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The start of text that reads as a decimal number: white space, an optional sign, digits
// with an optional point, and an exponent when digits follow its 'e'.
std::string decimalNumberPrefix(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* const mantissa = p;
    while (isDigit(*p))
        ++p;
    if (*p == '.')
        ++p;
    while (isDigit(*p))
        ++p;
    if (p == mantissa || (p == mantissa + 1 && *mantissa == '.'))
        return {};
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (isDigit(*exponent)) {
            for (p = exponent; isDigit(*p);)
                ++p;
        }
    }
    return std::string(text, p);
}

// The "C" locale, for reading numbers whatever locale the process has set; made once, kept
// for the whole run.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

void putExponent(TextOut& out, int exponent)
{
    char text[8];
    const int length = std::snprintf(text, sizeof text, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out.put(text, length);
}

} // namespace

int _stricmp(const char* left, const char* right)
{
    const auto fold = [](char c) -> int {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
    };
    for (;; ++left, ++right) {
        const int difference = fold(*left) - fold(*right);
        if (difference != 0 || *left == '\0')
            return difference;
    }
}

errno_t _gcvt_s(char* buffer, std::size_t size, double value, int digits)
{
    if (buffer == nullptr || size == 0 || digits < 1 || digits > maxSignificantDigits)
        return EINVAL;
    TextOut out(buffer, size);
    if (value < 0)
        out.put('-');
    if (std::isnan(value)) {
        out.put("nan", 3);
        return out.finish();
    }
    if (std::isinf(value)) {
        out.put("inf", 3);
        return out.finish();
    }
    const RoundedDigits rounded(ExactDigits(std::fabs(value), digits), digits, false);
    const bool fixed = rounded.point >= 0 && rounded.point <= digits;
    const int integerDigits = fixed ? rounded.point : 1;
    int fractionEnd = rounded.length;
    while (fractionEnd > integerDigits && rounded.text[fractionEnd - 1] == '0')
        --fractionEnd;
    if (integerDigits == 0)
        out.put('0');
    out.put(rounded.text, integerDigits);
    out.put('.');
    out.put(rounded.text + integerDigits, fractionEnd - integerDigits);
    if (!fixed)
        putExponent(out, rounded.point - 1);
    return out.finish();
}

errno_t _fcvt_s(char* buffer, std::size_t size, double value, int count, int* decimalPoint, int* sign)
{
    if (buffer == nullptr || size == 0 || decimalPoint == nullptr || sign == nullptr || count < 0 ||
        count > maxFractionDigits || !std::isfinite(value)) {
        if (buffer != nullptr && size != 0)
            buffer[0] = '\0';
        return EINVAL;
    }
    // The point's position decides which digit is the last one needed: a first look at the
    // leading digits finds it, with one digit to spare for a carry the first look rounded in.
    const double magnitude = std::fabs(value);
    const ExactDigits exact(magnitude, ExactDigits(magnitude, 0).point + count + 1);
    const RoundedDigits rounded(exact, exact.length == 0 ? -1 : exact.point + count, true);
    TextOut out(buffer, size);
    out.put(rounded.text, rounded.length);
    *decimalPoint = rounded.length == 0 ? -count : rounded.point;
    *sign = value < 0 ? 1 : 0;
    return out.finish();
}

double crtAtof(const char* text)
{
    const std::string number = decimalNumberPrefix(text);
    return number.empty() ? 0.0 : strtod_l(number.c_str(), nullptr, cLocale());
}
