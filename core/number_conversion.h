#pragma once

// Conversions between numbers and text that never leave the range of their result type: out-of-range
// values saturate instead of being undefined, as the engine's readers of numbers in text expect.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace core {

// `value` truncated toward zero, saturated to the int range; NaN gives 0.
inline int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}

// `value` rounded to float; magnitudes beyond the float range become infinities.
inline float narrowToFloat(double value)
{
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

// Reads a decimal integer as "%d" does (leading white space, an optional sign, digits), saturated to
// the int range. Returns false, leaving `out` alone, when the text holds no number there.
inline bool parseDecimalInt(const char* text, int& out)
{
    char* after = nullptr;
    const long parsed = std::strtol(text, &after, 10);
    if (after == text)
        return false;
    out = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
    return true;
}

// Reads up to `count` floats separated by white space, as "%f %f ..." does. Stops at the first field
// that does not convert; that field and the ones after it keep their content. Returns the number read.
inline int parseFloats(const char* text, float* out, int count)
{
    int read = 0;
    for (; read < count; ++read) {
        char* after = nullptr;
        const float parsed = std::strtof(text, &after);
        if (after == text)
            break;
        out[read] = parsed;
        text = after;
    }
    return read;
}

} // namespace core
