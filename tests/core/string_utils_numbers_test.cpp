/*
 * Checks number-to-text and text-to-number conversion against tables of exact results. Writing has
 * a general form with up to fifteen significant digits and a fixed form with a chosen number of
 * decimals, both of which keep the decimal point. Reading takes the longest valid start of the
 * text and gives 0 when there is none.
 */
#include "core/string_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using namespace StringUtils;

TEST(StringUtilsNumbers, IntegersAreDecimal)
{
    EXPECT_EQ(toString(-7), "-7");
    EXPECT_EQ(toString(0), "0");
    // The lowest int has no positive counterpart, so negating it before writing the digits would
    // overflow.
    EXPECT_EQ(toString(INT_MIN), "-2147483648");
    EXPECT_EQ(toString(4294967295u), "4294967295");
    EXPECT_EQ(toString(-3L), "-3");
    EXPECT_EQ(toString(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(toWString(4294967295u), u"4294967295");
    EXPECT_EQ(toWString(-12), u"-12");
    EXPECT_EQ(toWString(5L), u"5");
}

TEST(StringUtilsNumbers, DoublesHaveFifteenDigitsAndKeepThePoint)
{
    // Fifteen significant digits hide the rounding error of 0.1 + 0.2. Values below 0.1, or with
    // more than fifteen whole digits, take an exponent of at least three digits: 123456789012345
    // still fits, 1e15 does not.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.0, "2."},
        {0.5, "0.5"},
        {0.05, "5.e-002"},
        {1e20, "1.e+020"},
        {-2.25, "-2.25"},
        {0.0, "0."},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345."},
        {1e15, "1.e+015"},
        {-1e-5, "-1.e-005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toString(c.value), c.text);
    }
}

TEST(StringUtilsNumbers, FloatsAreWrittenAsTheirWidenedDouble)
{
    // The nearest float to 0.1 is slightly larger, and fifteen digits of the widened value show
    // it.
    EXPECT_EQ(toString(0.1f), "0.100000001490116");
    EXPECT_EQ(toString(2.5f), "2.5");
    EXPECT_EQ(toString(1e20f), "1.00000002004088e+020");
    EXPECT_EQ(toWString(0.5f), u"0.5");
    EXPECT_EQ(toWString(1e20), u"1.e+020");
}

TEST(StringUtilsNumbers, SpecialValuesHaveAText)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(toString(inf), "inf");
    EXPECT_EQ(toString(-inf), "-inf");
    EXPECT_EQ(toString(std::nan("")), "nan");
    // A number of decimals does not change the text of a special value.
    EXPECT_EQ(toString(inf, 2), "inf");
    EXPECT_EQ(toString(std::nan(""), 2), "nan");
}

TEST(StringUtilsNumbers, FixedPointHasExactlyTheDecimalsAsked)
{
    // Halves depend on the small addition: 2.5 becomes 2.50000001 and rounds to 3, while -2.5
    // becomes -2.49999999 and rounds to -2. A carry may add a digit, as 9.996 gives 10.00, and a
    // negative value that rounds to zero keeps its sign.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {3.14159, 2, "3.14"},
        {0.05, 3, "0.050"},
        {12.0, 0, "12."},
        {123.456, 0, "123."},
        {2.5, 0, "3."},
        {-2.5, 0, "-2."}, // the added 1e-8 moves a negative half towards zero
        {-0.004, 2, "-0.00"},
        {0.0, 2, "0.00"},
        {0.0, 0, "0."},
        {0.4, 0, "0."},
        {0.999, 0, "1."},
        {9.996, 2, "10.00"},
        {0.125, 2, "0.13"},
        {1e-9, 3, "0.000"},
        {0.0001234, 6, "0.000123"},
        {-1234.5678, 3, "-1234.568"},
        {1e22, 1, "10000000000000000000000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
        EXPECT_EQ(toString(c.value, static_cast<std::uint8_t>(c.decimals)), c.text);
    }
    EXPECT_EQ(toWString(0.05, 3), u"0.050");
}

TEST(StringUtilsNumbers, LargestValueWithMostDecimalsFits)
{
    const std::string text = toString(-std::numeric_limits<double>::max(), 255);
    // One sign, 309 whole digits, one point and 255 decimals make 566 characters, a length any
    // buffer must hold.
    EXPECT_EQ(text.size(), 1 + 309 + 1 + 255u);
    EXPECT_EQ(text.substr(0, 5), "-1797");
    EXPECT_EQ(text.substr(text.size() - 3), "000");
}

TEST(StringUtilsNumbers, ToIntReadsLikeAtoiAndSaturates)
{
    // Leading white space and one sign are accepted, and reading stops at the first other
    // character, so 0x1A gives the 0 before the x. Values out of range stop at the nearest limit
    // instead of wrapping.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"\t\n+5", 5},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"0x1A", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toInt(c.text), c.value);
    }
}

TEST(StringUtilsNumbers, ToFloatReadsDecimalNumbersOnly)
{
    const float inf = std::numeric_limits<float>::infinity();
    // An exponent without digits is ignored, so 1e gives 1. A comma ends the number. The words inf
    // and nan read as 0, so the texts written for special values do not read back.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"3.25", 3.25f},
        {" -1.5e2x", -150.0f},
        {"1e", 1.0f},
        {"2e+", 2.0f},
        {".5", 0.5f},
        {"-.5", -0.5f},
        {"5.", 5.0f},
        {"3,25", 3.0f},
        {".", 0.0f},
        {"abc", 0.0f},
        {"", 0.0f},
        {"0x10", 0.0f},
        {"inf", 0.0f},
        {"nan", 0.0f},
        {"1e400", inf},
        {"1e-400", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toFloat(c.text), c.value);
    }
}

TEST(StringUtilsNumbers, DoubleTextReadsBackAsTheSameFloat)
{
    // Nine significant digits identify a float, so fifteen are enough, also for the largest and
    // the smallest normal value here.
    for (float value : {0.1f, -2.75f, 1e20f, 3.4028235e38f, 1.17549435e-38f, 123456.789f}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(toFloat(toString(value)), value);
    }
}

} // namespace
