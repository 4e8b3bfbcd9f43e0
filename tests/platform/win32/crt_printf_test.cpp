/*
 * Compares formatted output with the exact text expected from the Microsoft-style printf
 * functions, where it differs from standard C and where it agrees. The helpers narrow and wide
 * format into a local buffer, check the returned length against the text and turn a failure into
 * "<failed>", so that most tests are a single comparison. Buffer limits and null buffers are
 * tested by calling sprintf_s directly.
 */
#include "platform/win32/crt_printf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Arguments are passed by value straight into the variadic call, so each must have the type its
// conversion expects. The result has to fit 127 characters plus the NUL.
template <typename... Args>
std::string narrow(const char* format, Args... args)
{
    char buffer[128];
    const int length = sprintf_s(buffer, sizeof buffer, format, args...);
    // A failure must be exactly -1, and a success must return the length without the NUL.
    EXPECT_EQ(length, length < 0 ? -1 : static_cast<int>(std::char_traits<char>::length(buffer)));
    return length < 0 ? "<failed>" : buffer;
}

// The capacity for the wide function counts units rather than bytes, hence 128 and not sizeof.
template <typename... Args>
std::u16string wide(const char16_t* format, Args... args)
{
    char16_t buffer[128];
    const int length = swprintf_s(buffer, 128, format, args...);
    EXPECT_EQ(length, length < 0 ? -1 : static_cast<int>(std::char_traits<char16_t>::length(buffer)));
    return length < 0 ? u"<failed>" : buffer;
}

TEST(CrtPrintf, ExponentsHaveThreeDigits)
{
    EXPECT_EQ(narrow("%e", 1.5), "1.500000e+000");
    EXPECT_EQ(narrow("%.8e", 1e9), "1.00000000e+009");
    EXPECT_EQ(narrow("%E", -2.5e-7), "-2.500000E-007");
    EXPECT_EQ(narrow("%e", 1e100), "1.000000e+100");
    // %g drops trailing zeros and picks the exponent form by size: 1e-5 gets an exponent, 0.0001
    // is still written in fixed form.
    EXPECT_EQ(narrow("%g|%g|%g", 1e20, 1e-5, 0.0001), "1e+020|1e-005|0.0001");
    EXPECT_EQ(narrow("%G", 1e-10), "1E-010");
    EXPECT_EQ(narrow("%.3Le", 1.5L), "1.500e+000");
    // The width takes the extra digit into account, whichever way the text is padded.
    EXPECT_EQ(narrow("[%12.3e]", 1.5), "[  1.500e+000]");
    EXPECT_EQ(narrow("[%-12.3e]", 1.5), "[1.500e+000  ]");
    // Zeros go between the sign and the digits: "-1.500e+000" has 11 characters, so one zero fills
    // the width of 12.
    EXPECT_EQ(narrow("[%012.3e]", -1.5), "[-01.500e+000]");
    // A width smaller than the text never cuts it.
    EXPECT_EQ(narrow("[%5.1e]", 1.5), "[1.5e+000]");
    EXPECT_EQ(narrow("%f %e", std::numeric_limits<double>::infinity(), std::nan("")), "inf nan");
}

TEST(CrtPrintf, IntegersFollowTheLengthModifiers)
{
    EXPECT_EQ(narrow("%d|%5d|%-5d|%05d|%+d", 42, 42, 42, 42, 42), "42|   42|42   |00042|+42");
    // -1 read as a 32-bit unsigned value is 4294967295.
    EXPECT_EQ(narrow("%x %X %o %u %#x", 255, 255, 8, -1, 255), "ff FF 10 4294967295 0xff");
    EXPECT_EQ(narrow("%lld %I64d %llu", LLONG_MIN, -5LL, ULLONG_MAX),
              "-9223372036854775808 -5 18446744073709551615");
    EXPECT_EQ(narrow("%ld %lu", -3L, ULONG_MAX), "-3 " + std::to_string(ULONG_MAX));
    // Values are cut to the size named: 65535 becomes -1 as a short, 65537 becomes 1, and 255 and
    // 257 do the same as chars.
    EXPECT_EQ(narrow("%hd %hu %hhd %hhu", 65535, 65537, 255, 257), "-1 1 -1 1");
    EXPECT_EQ(narrow("%zu", sizeof(int)), "4");
    EXPECT_EQ(narrow("%*d|%-*d|%.*f", 4, 7, 3, 7, 2, 3.14159), "   7|7  |3.14");
    // A negative width taken from an argument means left alignment with its absolute value.
    EXPECT_EQ(narrow("%*d|", -3, 7), "7  |");
    EXPECT_EQ(narrow("100%%"), "100%");
}

TEST(CrtPrintf, NarrowFunctionsTakeWideTextWithCapitals)
{
    EXPECT_EQ(narrow("%s %S %hs %ls %ws", "abc", u"\u20AC", "h", u"l", u"w"), "abc \xE2\x82\xAC h l w");
    EXPECT_EQ(narrow("%c%C%lc", 'a', u'\u00E9', u'z'), "a\xC3\xA9z");
    // Precision cuts before the width pads: "xyz" becomes "x" and then gets four blanks.
    EXPECT_EQ(narrow("[%5s][%-5s][%.2s][%5.1s]", "ab", "ab", "abcdef", "xyz"), "[   ab][ab   ][ab][    x]");
    EXPECT_EQ(narrow("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(CrtPrintf, WideFunctionsTakeNarrowTextWithCapitals)
{
    // The profiler's statistic lines.
    EXPECT_EQ(wide(u"%-20S\t%-d", "triangles", 1234), u"triangles           \t1234");
    EXPECT_EQ(wide(u"%-20S\t%-.3f\t%-.3f", "pos", 1.0f, -0.5), u"pos                 \t1.000\t-0.500");
    EXPECT_EQ(wide(u"%-20S\t%s", "name", u"w\u00E9de \U0001F600"), u"name                \tw\u00E9de \U0001F600");
    EXPECT_EQ(wide(u"%S", "\xE2\x82\xAC"), u"\u20AC");
    EXPECT_EQ(wide(u"%c%C%hc", u'\u00E9', 'x', 'y'), u"\u00E9xy");
    EXPECT_EQ(wide(u"%hs|%ls", "n", u"w"), u"n|w");
    EXPECT_EQ(wide(u"%e", 0.05), u"5.000000e-002");
    EXPECT_EQ(wide(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
}

TEST(CrtPrintf, FailuresLeaveTheEmptyText)
{
    char small[4] = "###";
    // "1234" needs five characters with its NUL and only four are there. The buffer ends up empty
    // rather than holding a cut number, while "123" below fits exactly.
    EXPECT_EQ(sprintf_s(small, sizeof small, "%d", 1234), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(sprintf_s(small, sizeof small, "%d", 123), 3);
    EXPECT_STREQ(small, "123");

    int count = 0;
    EXPECT_EQ(narrow("%n", &count), "<failed>");
    EXPECT_EQ(narrow("%q", 1), "<failed>");
    EXPECT_EQ(narrow("trailing %"), "<failed>");
    // Text that cannot be converted fails the whole call instead of being replaced or skipped.
    EXPECT_EQ(narrow("%S", u"\xD800"), "<failed>");
    EXPECT_EQ(wide(u"%S", "\xFF"), u"<failed>");
    EXPECT_EQ(sprintf_s(nullptr, 10, "x"), -1);
    EXPECT_EQ(sprintf_s(small, 0, "x"), -1);
}

} // namespace
