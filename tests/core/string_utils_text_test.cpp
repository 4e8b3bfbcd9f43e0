/*
 * Checks the text helpers on narrow and wide strings: letter case, UTF-8 conversion, replacement,
 * named substitution, splitting, trimming and hashing. Named substitution builds on the others'
 * kind of work: a list becomes a map of name and value pairs, and each pair's pattern is then
 * replaced in the text. Several helpers write into a string or container the caller passes, so
 * tests fill it beforehand to show whether it is overwritten, appended to or kept.
 */
#include "core/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace StringUtils;
using Strings = std::vector<std::string>;

TEST(StringUtilsCase, FoldsAsciiLettersOnly)
{
    // The result is shorter than the old contents, so a leftover tail would show.
    std::string out = "longer previous contents";
    toLower("ABC_xyz\xC4\xE4", out);
    EXPECT_EQ(out, "abc_xyz\xC4\xE4");
    toUpper("abc_XYZ\xC4\xE4", out);
    EXPECT_EQ(out, "ABC_XYZ\xC4\xE4");

    std::string same = "MiXeD";
    // Input and output may be the same string.
    toLower(same, same);
    EXPECT_EQ(same, "mixed");

    EXPECT_EQ(toLower('Q'), 'q');
    EXPECT_EQ(toLower('q'), 'q');
    // Values outside ASCII come back unchanged, including a negative one.
    EXPECT_EQ(toLower(200), 200);
    EXPECT_EQ(toLower(-1), -1);
}

TEST(StringUtilsCase, StartsAndEndsWith)
{
    // An empty part matches nothing, unlike the usual prefix rule. Ignoring case lowers the text
    // alone, so callers must pass the part in lower case.
    const struct {
        const char* text;
        const char* part;
        bool ignoreCase;
        bool starts;
        bool ends;
    } cases[] = {
        {"Data/Textures", "data", true, true, false},
        {"Data/Textures", "data", false, false, false},
        {"data/x", "DATA", true, false, false}, // part is never lower-cased
        {"a.DDS", ".dds", true, false, true},
        {"a.DDS", ".dds", false, false, false},
        {"abc", "", false, false, false},
        {"abc", "", true, false, false},
        {"ab", "abc", false, false, false},
        {"abc", "abc", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.part << " ignoreCase " << c.ignoreCase);
        EXPECT_EQ(startsWith(c.text, c.part, c.ignoreCase), c.starts);
        EXPECT_EQ(endsWith(c.text, c.part, c.ignoreCase), c.ends);
    }
}

TEST(StringUtilsEncoding, ConvertsBothWays)
{
    // The characters cover UTF-8 lengths of one to four bytes; the last one is a surrogate pair in
    // UTF-16.
    const std::u16string wide = u"h\u00E9llo \u20AC \U0001F600";
    const std::string utf8 = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(toUtf8(wide), utf8);
    EXPECT_EQ(fromUtf8(utf8), wide);
    EXPECT_EQ(toNarrow(wide), utf8);
    EXPECT_EQ(toWide(utf8), wide);
    EXPECT_EQ(toUtf8(u""), "");
    EXPECT_EQ(fromUtf8(""), u"");
}

TEST(StringUtilsEncoding, EmbeddedNulEndsTheResult)
{
    // The explicit length puts the NUL inside the string; without it the literal would already end
    // at ab and prove nothing.
    EXPECT_EQ(toUtf8(std::u16string(u"ab\0cd", 5)), "ab");
    EXPECT_EQ(fromUtf8(std::string("ab\0cd", 5)), u"ab");
}

TEST(StringUtilsEncoding, RefusedConversionGivesEmptyText)
{
    // One bad sequence empties the whole result, so the valid abc is lost too. The other cases are
    // an overlong form and surrogates without their partner.
    EXPECT_EQ(fromUtf8("abc\xFF"), u"");
    EXPECT_EQ(toWide("\xC0\xAF"), u"");
    EXPECT_EQ(toUtf8(std::u16string{u'a', 0xD800}), "");
    EXPECT_EQ(toNarrow(std::u16string{0xDC00, u'a'}), "");
}

TEST(StringUtilsEncoding, LongTextIsConvertedWhole)
{
    // Each character takes two bytes in UTF-8, so 1,048,576 of them become 2,097,152 bytes.
    const std::u16string wide(1 << 20, u'\u00E9');
    const std::string narrow = toUtf8(wide);
    EXPECT_EQ(narrow.size(), 2u << 20);
    EXPECT_EQ(fromUtf8(narrow), wide);
}

TEST(StringUtilsReplace, ReplaceFirst)
{
    std::string text = "a-b-c";
    EXPECT_TRUE(replaceFirst(text, "-", "+"));
    EXPECT_EQ(text, "a+b-c");
    EXPECT_FALSE(replaceFirst(text, "x", "y"));
    EXPECT_EQ(text, "a+b-c");

    std::u16string wide = u"a-b";
    // The replacement contains the search text, yet one occurrence is replaced once.
    EXPECT_TRUE(replaceFirst(wide, u"-", u"--"));
    EXPECT_EQ(wide, u"a--b");
}

TEST(StringUtilsReplace, ReplaceAllRepeatsUntilNoneIsLeftAndEnds)
{
    // Replacing goes on over its own results: xaaabb becomes xaabb, then xabb, then xbb. That
    // would not end when the replacement contains the search text, so there each original
    // occurrence is replaced once. An empty search text changes nothing.
    const struct {
        const char* text;
        const char* what;
        const char* with;
        const char* result;
        bool replaced;
    } cases[] = {
        {"a.b.c", ".", "/", "a/b/c", true},
        {"aab", "ab", "b", "b", true},          // the replacement forms a new occurrence
        {"xaaabb", "ab", "b", "xbb", true},
        {"abc", "d", "e", "abc", false},
        {"aaa", "a", "aa", "aaaaaa", true},     // with contains what: each original occurrence once
        {"%a%", "%a%", "<%a%>", "<%a%>", true},
        {"abc", "", "x", "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << ": " << c.what << " -> " << c.with);
        std::string text = c.text;
        EXPECT_EQ(replaceAll(text, c.what, c.with), c.replaced);
        EXPECT_EQ(text, c.result);
    }
    std::u16string wide = u"aab";
    EXPECT_TRUE(replaceAll(wide, u"ab", u"b"));
    EXPECT_EQ(wide, u"b");
}

TEST(StringUtilsSubstitute, ParsesNameValueLists)
{
    NameValueMap values;
    parseNameValueList("a, 1, b, 2", values);
    EXPECT_EQ(values, (NameValueMap{{u"a", {u"a", u"1"}}, {u"b", {u"b", u"2"}}}));

    // An empty list leaves the map alone, while the list after it drops the old a and b.
    parseNameValueList("", values);
    EXPECT_EQ(values.size(), 2u) << "an empty list keeps the entries";

    // Blanks separate as commas do, so this reads as x, 1, x, 2, y.
    parseNameValueList("x 1,x,2 ,y", values);
    EXPECT_EQ(values, (NameValueMap{{u"x", {u"x", u"2"}}})) << "later pair wins, unpaired name ignored";
}

TEST(StringUtilsSubstitute, FormatNamed)
{
    // Pairs are applied once each in the order of the map. With a before b, the %b% that a brings
    // in is still replaced, but an %a% brought in by b comes too late and stays.
    const struct {
        const char* text;
        const char* list;
        const char* result;
    } cases[] = {
        {"%a%+%b%", "a, 1, b, 2", "1+2"},
        {"%a%%a%", "a, x", "xx"},
        {"%c%", "a, 1", "%c%"},
        {"%a%", "a, %b%, b, 2", "2"},     // a value naming a later entry is replaced in turn
        {"%b%", "a, 1, b, %a%", "%a%"},   // ... an earlier one is not
        {"%a%", "a, <%a%>", "<%a%>"},     // a value holding its own pattern ends
        {"%a%", "", "%a%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " with " << c.list);
        EXPECT_EQ(formatNamed(c.text, c.list), c.result);
    }
    // The list is UTF-8 even when the text is wide; its three bytes become one character.
    EXPECT_EQ(formatNamed(u"\u00E9%a%", "a, \xE2\x82\xAC"), u"\u00E9\u20AC");
}

TEST(StringUtilsSubstitute, NameComesFromThePairNotTheKey)
{
    // The pattern is built from the first half of the pair, so %key% stays as it is.
    const NameValueMap values{{u"key", {u"name", u"value"}}};
    EXPECT_EQ(substitute("%key% %name%", values), "%key% value");
    EXPECT_EQ(substitute(u"%key% %name%", values), u"%key% value");
}

TEST(StringUtilsSplit, Tokens)
{
    // Each character of the delimiters separates, and runs of them give no empty tokens, though an
    // empty text gives one. A maximum of 0 means no limit; otherwise the rest stays whole after
    // that many cuts. A leading delimiter uses up one cut: with a maximum of 2, the text ,a,b,c
    // gives a and then b,c.
    const struct {
        const char* text;
        const char* delimiters;
        unsigned maxCount;
        Strings tokens;
    } cases[] = {
        {"a,,b,", ",", 0, {"a", "b"}},
        {"", ",", 0, {""}},
        {",,", ",", 0, {}},
        {"abc", ",", 0, {"abc"}},
        {"a,b,c", ",", 1, {"a", "b,c"}},
        {",a,b,c", ",", 2, {"a", "b,c"}},
        {"a,b", ",", 5, {"a", "b"}},
        {"C:\\Games\\Game", "\\", 0, {"C:", "Games", "Game"}},
        {"a, b ,c", ", ", 0, {"a", "b", "c"}},
        {"a,,b,,c", ",", 1, {"a", "b,,c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" max " << c.maxCount);
        EXPECT_EQ(split(c.text, c.delimiters, c.maxCount), c.tokens);
    }
}

TEST(StringUtilsSplit, AppendsToTheGivenVectorAndSplitsWideText)
{
    // This form adds to the vector, so a caller who wants just the new tokens must clear it first.
    Strings out{"kept"};
    split(out, "x y", " ", 0);
    EXPECT_EQ(out, (Strings{"kept", "x", "y"}));

    EXPECT_EQ(split(u"\u00E9;b;;c", u";", 0), (std::vector<std::u16string>{u"\u00E9", u"b", u"c"}));
    std::vector<std::u16string> wide{u"kept"};
    split(wide, u"a;b;c", u";", 1);
    EXPECT_EQ(wide, (std::vector<std::u16string>{u"kept", u"a", u"b;c"}));
}

TEST(StringUtilsTrim, BlanksAreSpaceTabAndCarriageReturn)
{
    // The vertical tab is not a blank here, so it stops the trim just as the line feed does.
    const struct {
        std::string text;
        bool left;
        bool right;
        std::string result;
    } cases[] = {
        {" \tx \r\n", true, true, "x \r\n"}, // the line feed stops the right trim
        {"   ", false, true, ""},
        {"   ", true, false, ""},
        {"   ", true, true, ""},
        {"", true, true, ""},
        {" \r x y\t ", true, true, "x y"},
        {" x ", true, false, "x "},
        {" x ", false, true, " x"},
        {" x ", false, false, " x "},
        {"\vx", true, true, "\vx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" left " << c.left << " right " << c.right);
        std::string inPlace = c.text;
        // Both forms return a reference to the string they wrote, not a copy.
        EXPECT_EQ(&trim(inPlace, c.left, c.right), &inPlace);
        EXPECT_EQ(inPlace, c.result);
        std::string out = "previous";
        EXPECT_EQ(&trim(c.text, out, c.left, c.right), &out);
        EXPECT_EQ(out, c.result);
    }
}

TEST(StringUtilsHash, HashString)
{
    EXPECT_EQ(hashString(""), 0u);
    // Each step multiplies the hash by 5 and adds the byte: 97 * 5 + 98 = 583.
    EXPECT_EQ(hashString("ab"), 583u);
    EXPECT_EQ(hashString("\x80"), static_cast<std::uint32_t>(-128)); // bytes count as signed
    EXPECT_EQ(hashString("a\x80"), 97u * 5 - 128);
}

TEST(StringUtilsHash, Crc32)
{
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
    // Null data gives 0 whatever the starting value and length.
    EXPECT_EQ(crc32(0x12345678u, nullptr, 10), 0u);

    const std::string text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(crc32(text), 0x414FA339u);
    // A checksum may be built in pieces by passing the result of one as the start of the next. The
    // cut must not matter, even at 0, where the first piece is empty.
    for (std::size_t cut : {0u, 1u, 7u, 8u, 9u, 17u}) {
        SCOPED_TRACE(cut);
        const std::uint32_t head = crc32(0, text.data(), static_cast<std::uint32_t>(cut));
        EXPECT_EQ(crc32(head, text.data() + cut, static_cast<std::uint32_t>(text.size() - cut)), crc32(text));
    }
}

TEST(StringUtilsConstants, EmptyStringsAreEmpty)
{
    EXPECT_TRUE(emptyString.empty());
    EXPECT_TRUE(emptyWString.empty());
}

} // namespace
