#include "core/string_utils.h"

#include "platform/win32/crt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace StringUtils {
namespace {

constexpr int significantDigits = 15;

// Room for the digits of the fixed-point form: every integer digit of a double, one more for
// a carry, the largest count of decimals and the NUL.
constexpr int fixedDigitsSize =
    std::numeric_limits<double>::max_exponent10 + 2 + std::numeric_limits<std::uint8_t>::max() + 1;

// Added before rounding, so that a value printed with a few decimals is not rounded down
// through a representation just below it: 1e-8 in single precision.
constexpr double roundingNudge = static_cast<double>(1e-8f);

template <typename Number>
std::u16string wideOf(Number value)
{
    return toWide(toString(value));
}

} // namespace

std::string toString(unsigned value)
{
    return std::to_string(value);
}

std::string toString(int value)
{
    return std::to_string(value);
}

std::string toString(long value)
{
    return std::to_string(value);
}

std::string toString(long long value)
{
    return std::to_string(value);
}

std::string toString(double value)
{
    char text[32];
    _gcvt_s(text, sizeof text, value, significantDigits);
    return text;
}

std::string toString(float value)
{
    return toString(static_cast<double>(value));
}

std::string toString(double value, std::uint8_t decimals)
{
    const double nudged = value + roundingNudge;
    if (!std::isfinite(nudged))
        return toString(value);
    char digits[fixedDigitsSize];
    int point = 0;
    int negative = 0;
    _fcvt_s(digits, sizeof digits, nudged, decimals, &point, &negative);
    std::string text = negative ? "-" : "";
    if (point > 0) {
        text.append(digits, point);
        text += '.';
        text.append(digits + point, decimals);
    } else {
        // Below 1: the digits start -point places after the point.
        const int zeros = std::min<int>(-point, decimals);
        text += "0.";
        text.append(zeros, '0');
        text.append(digits, decimals - zeros);
    }
    return text;
}

std::u16string toWString(unsigned value)
{
    return wideOf(value);
}

std::u16string toWString(int value)
{
    return wideOf(value);
}

std::u16string toWString(long value)
{
    return wideOf(value);
}

std::u16string toWString(double value)
{
    return wideOf(value);
}

std::u16string toWString(float value)
{
    return wideOf(value);
}

std::u16string toWString(double value, std::uint8_t decimals)
{
    return toWide(toString(value, decimals));
}

int toInt(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float toFloat(const std::string& text)
{
    return static_cast<float>(crtAtof(text.c_str()));
}

} // namespace StringUtils
