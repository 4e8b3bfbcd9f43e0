#include "attr/xml_escape.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char* text;
    const char* written;
};

class QuotedValue : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(QuotedValue, IsWrittenAsTheFileFormatSays)
{
    std::string out = "x=";
    Attr::appendQuotedValue(out, GetParam().text);
    EXPECT_EQ(out, std::string("x=") + GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    EscapeTable, QuotedValue,
    ::testing::Values(
        EscapeCase{"", "\"\""},
        EscapeCase{"plain text ~ 123", "\"plain text ~ 123\""},
        EscapeCase{"a&b<c>d'e", "\"a&amp;b&lt;c&gt;d&apos;e\""},
        // A double quote anywhere switches to apostrophes; it is escaped all the same.
        EscapeCase{"say \"hi\" 'x'", "'say &quot;hi&quot; &apos;x&apos;'"},
        EscapeCase{"line\nend\r\t", "\"line&#x0A;end&#x0D;&#x09;\""},
        EscapeCase{"\x01\x1F\x20\x7E\x7F\x80\xE9\xFF", "\"&#x01;&#x1F; ~&#x7F;&#x80;&#xE9;&#xFF;\""},
        // A byte reference is copied as it stands, and so reads back as its byte.
        EscapeCase{"&#x41;&#x4a;<", "\"&#x41;&#x4a;&lt;\""},
        // Anything else that starts like one is escaped: the reader refuses
        // "&#x" without two hex digits and ";", and with it the whole file.
        EscapeCase{"&#x4<>", "\"&amp;#x4&lt;&gt;\""},
        EscapeCase{"&#xZZ;&#x123;&#x;&#x4", "\"&amp;#xZZ;&amp;#x123;&amp;#x;&amp;#x4\""},
        EscapeCase{"&#X41;&#65;&#", "\"&amp;#X41;&amp;#65;&amp;#\""},
        EscapeCase{"\"&#x'; '", "'&quot;&amp;#x&apos;; &apos;'"}));

TEST(QuotedValueText, EndsAtTheFirstZeroByte)
{
    const char text[] = "ab\0cd";
    std::string out;
    Attr::appendQuotedValue(out, text);
    EXPECT_EQ(out, "\"ab\"");
}

} // namespace
