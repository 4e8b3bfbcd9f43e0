#include "attr/value_text.h"

#include "core/string_utils.h"
#include "platform/win32/crt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace Attr {

namespace {

constexpr int floatDigits = 9;

// The decimal exponent of the value's first significant digit before any
// rounding (-1 for zero). Seventeen significant digits never round a double
// up to the next power of ten.
int decimalExponent(double value)
{
    if (value == 0.0)
        return -1;
    char text[32];
    char* const end = std::to_chars(text, std::end(text), value, std::chars_format::scientific, 16).ptr;
    const char* const exponent = std::find(text, end, 'e') + 1;
    int result = 0;
    std::from_chars(exponent + (*exponent == '+' ? 1 : 0), end, result);
    return result;
}

} // namespace

void formatValue(int value, std::string& out)
{
    out = StringUtils::toString(value);
}

void parseValue(const std::string& text, int& out)
{
    out = StringUtils::toInt(text);
}

// Nine significant digits; fixed notation for a value whose first digit,
// before rounding, stands from 10^-1 to 10^8, else one digit, the fraction and
// a three-digit exponent. Trailing zeros of the fraction go, the point stays
// except after nine integer digits.
void formatValue(double value, std::string& out)
{
    char text[64];
    if (!std::isfinite(value)) {
        _gcvt_s(text, sizeof text, value, floatDigits);
        out = text;
        return;
    }
    const int exponent = decimalExponent(value);
    if (exponent == floatDigits - 1) {
        // The rounded integer, even when rounding carries to ten digits.
        int point = 0;
        int negative = 0;
        _fcvt_s(text, sizeof text, value, 0, &point, &negative);
        out = negative ? "-" : "";
        out += text;
        return;
    }
    _gcvt_s(text, sizeof text, value, floatDigits);
    out = text;
    if (exponent < -1 && out.find('e') == std::string::npos) {
        // The exponent counts before rounding: a value that rounds up to 0.1
        // from below keeps the exponent form.
        out = value < 0 ? "-1.e-001" : "1.e-001";
    }
}

void parseValue(const std::string& text, double& out)
{
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    out = crtAtof(dotted.c_str());
}

} // namespace Attr
