#pragma once

// The parts of the Windows C run-time library whose results reach the system's files and
// differ from glibc's: the number-to-text conversions with their decimal-point and
// three-digit exponent rules, and the ASCII case-insensitive comparison.
//
// Digits are exact: a double is first expanded to its exact decimal value and then rounded
// half away from zero, so results do not depend on the C library's rounding of ties. The
// conversions use '.' as decimal point whatever the process locale is.

#include <cstddef>

using errno_t = int;

// Compares two NUL-terminated strings with 'A' to 'Z' taken as 'a' to 'z'; the result is
// the difference of the first differing bytes (as unsigned values, after folding).
int _stricmp(const char* left, const char* right);

// `value` with `digits` significant digits: fixed notation when the value has 0 to `digits`
// digits before the point (0 for values from 0.1 to below 1), else one digit, the fraction
// and an exponent of at least three digits ("e+020"). Trailing zeros of the fraction are
// removed; the decimal point always stays ("2.", "0.5", "5.e-002"). Infinity and NaN give
// "inf", "-inf" and "nan". Returns 0, EINVAL for bad arguments (digits from 1 to 767), or
// ERANGE when the text does not fit `size` bytes (the buffer then holds the empty text).
errno_t _gcvt_s(char* buffer, std::size_t size, double value, int digits);

// `value` rounded to `count` digits after the point: the digits from the first non-zero one
// to the last requested one, the position of the decimal point relative to them in
// `*decimalPoint` (negative when zeros follow the point first) and 1 in `*sign` for a
// negative value, else 0. So 0.05 with 3 gives "50" and -1, 3.14159 with 2 gives "314" and 1,
// and a value that rounds to 0, such as 0.004 with 2, gives "" and -count. Returns 0, EINVAL for bad arguments
// (count from 0 to 1074) or a value that is not finite, or ERANGE when the digits do not fit
// (the buffer then holds the empty text).
errno_t _fcvt_s(char* buffer, std::size_t size, double value, int count, int* decimalPoint, int* sign);

// The run-time library's atof read in the "C" locale, whatever the process locale is: white
// space, an optional sign, decimal digits with an optional point and an optional exponent, up
// to the first other character; 0 when no number starts the text. Hexadecimal numbers, "inf"
// and "nan" are not numbers here and read as 0. A value beyond double's range gives
// +-HUGE_VAL, one too small for it 0.
double crtAtof(const char* text);
