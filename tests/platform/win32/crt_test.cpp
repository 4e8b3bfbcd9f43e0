/*
 * Pins the results of number formatting, caseless comparison and number parsing in the style of
 * the Microsoft C runtime. Most tests walk a table of inputs and expected results, with a trace or
 * message naming the failing row. The formatting functions report errors through their return
 * value, and a result that does not fit leaves an empty string.
 */
#include "platform/win32/crt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The buffer of 64 is ample for the digit counts used, so any nonzero return is a failure of the
// formatting itself.
std::string gcvt(double value, int digits)
{
    char text[64];
    EXPECT_EQ(_gcvt_s(text, sizeof text, value, digits), 0);
    return text;
}

TEST(Gcvt, KeepsThePointAndWritesThreeDigitExponents)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The point stays even when no decimals follow it, as in "2.". Fixed form holds from 0.1 up to
    // as many integer digits as were asked for: with 9 digits 1e8 is "100000000.", while 1e9 has
    // ten and becomes "1.e+009". Negative zero loses its sign.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {2.0, 15, "2."},
        {0.5, 15, "0.5"},
        {-1.25, 15, "-1.25"},
        {0.0, 15, "0."},
        {-0.0, 15, "0."},
        {0.05, 15, "5.e-002"},
        {1e20, 15, "1.e+020"},
        {1.0 / 3, 15, "0.333333333333333"},
        {2.0 / 3, 15, "0.666666666666667"},
        {123456789012345.0, 15, "123456789012345."}, // 15 digits before the point: still fixed
        {1e15, 15, "1.e+015"},
        {-1.5e-7, 15, "-1.5e-007"},
        {1e-300, 15, "1.e-300"},
        {std::numeric_limits<double>::max(), 15, "1.79769313486232e+308"},
        {std::numeric_limits<double>::denorm_min(), 15, "4.94065645841247e-324"},
        {0.0999999999999999, 15, "9.99999999999999e-002"},
        {0.09999999999999999, 15, "0.1"}, // rounding carries into the next decade
        {999999999999999.9, 15, "1.e+015"},
        {1000000000000005.0, 15, "1.00000000000001e+015"}, // an exact half rounds away from zero
        {1e8, 9, "100000000."},
        {1e9, 9, "1.e+009"},
        {123.456, 4, "123.5"},
        {inf, 15, "inf"},
        {-inf, 15, "-inf"},
        {std::nan(""), 15, "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.digits << " digits");
        EXPECT_EQ(gcvt(c.value, c.digits), c.text);
    }
}

TEST(Gcvt, RefusesWhatDoesNotFit)
{
    char text[8] = "#######";
    // "1.e+020" has 7 characters, so 8 is the smallest size that takes it with its NUL; the size
    // of 7 below fails.
    EXPECT_EQ(_gcvt_s(text, sizeof text, 1e20, 15), 0);
    EXPECT_STREQ(text, "1.e+020");
    EXPECT_EQ(_gcvt_s(text, 7, 1e20, 15), ERANGE);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(_gcvt_s(text, sizeof text, 1.0, 0), EINVAL);
    EXPECT_EQ(_gcvt_s(nullptr, 8, 1.0, 15), EINVAL);
}

TEST(Fcvt, GivesRoundedDigitsAndThePointPosition)
{
    // The value reads as 0.digits times ten to the power of point: "314" with point 1 is 3.14, and
    // "50" with point -1 is 0.050. If everything rounds to zero, digits is empty and point is
    // minus the decimal count, but sign still reports a negative input such as -0.004.
    const struct {
        double value;
        int count;
        const char* digits;
        int point;
        int sign;
    } cases[] = {
        {3.14159, 2, "314", 1, 0},
        {0.05, 3, "50", -1, 0},
        {0.004, 2, "", -2, 0},
        {-0.004, 2, "", -2, 1},
        {0.0, 2, "", -2, 0},
        {12.0, 0, "12", 2, 0},
        {0.4, 0, "", 0, 0},
        {0.5, 0, "1", 1, 0},
        {2.5, 0, "3", 1, 0},  // an exact half rounds away from zero
        {-2.5, 0, "3", 1, 1},
        {0.125, 2, "13", 0, 0},
        {9.996, 2, "1000", 2, 0}, // the carry adds a digit before the point
        {1e-10, 3, "", -3, 0},
        {1e22, 1, "100000000000000000000000", 23, 0}, // exact integer digits, no rounding noise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.count << " decimals");
        char digits[400];
        // No row expects 99, so an output that was not written shows up.
        int point = 99;
        int sign = 99;
        EXPECT_EQ(_fcvt_s(digits, sizeof digits, c.value, c.count, &point, &sign), 0);
        EXPECT_STREQ(digits, c.digits);
        EXPECT_EQ(point, c.point);
        EXPECT_EQ(sign, c.sign);
    }
}

TEST(Fcvt, RefusesBadArgumentsAndWhatDoesNotFit)
{
    char digits[4] = "###";
    int point = 0;
    int sign = 0;
    // 123.4 with one decimal gives the four digits "1234", which leave no room for the NUL in four
    // characters.
    EXPECT_EQ(_fcvt_s(digits, sizeof digits, 123.4, 1, &point, &sign), ERANGE);
    EXPECT_STREQ(digits, "");
    EXPECT_EQ(_fcvt_s(digits, sizeof digits, std::numeric_limits<double>::infinity(), 1, &point, &sign), EINVAL);
    EXPECT_EQ(_fcvt_s(digits, sizeof digits, 1.0, -1, &point, &sign), EINVAL);
    EXPECT_EQ(_fcvt_s(digits, sizeof digits, 1.0, 1, nullptr, &sign), EINVAL);
}

TEST(Stricmp, FoldsAsciiLettersToLowerCase)
{
    const struct {
        const char* left;
        const char* right;
        int sign;
    } cases[] = {
        {"Data\\Shaders", "data\\SHADERS", 0},
        {"", "", 0},
        {"abc", "ABD", -1},
        {"abc", "ab", 1},
        {"[", "A", -1},           // '[' lies between the cases: folding to lower case puts it first
        {"\xC4", "\xE4", -1},      // other bytes are not folded and compare unsigned
        {"\xE4", "z", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " <> " << c.right);
        const int result = _stricmp(c.left, c.right);
        // Only the sign of the result is compared, as the size of the difference carries no
        // meaning.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

} // namespace

TEST(CrtAtof, ReadsTheDecimalNumberAtTheStart)
{
    struct Case {
        const char* text;
        double value;
    };
    // Leading blanks and one sign are accepted, and reading stops at the first character that does
    // not fit, so "1.5e" is 1.5 and "3,5" is 3. Hexadecimal, "inf" and "nan", which the standard
    // atof understands, give 0 here. Overflow gives a signed HUGE_VAL and underflow 0.
    const Case cases[] = {
        {" \t-1.5e3x", -1500.0}, {"+.25", 0.25}, {"7.", 7.0},      {"1.5e", 1.5},  {"", 0.0},
        {".", 0.0},              {"0x1A", 0.0},  {"inf", 0.0},     {"nan", 0.0},   {"--1", 0.0},
        {"1e400", HUGE_VAL},     {"-1e400", -HUGE_VAL}, {"1e-400", 0.0}, {"3,5", 3.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crtAtof(c.text), c.value) << c.text;
}
