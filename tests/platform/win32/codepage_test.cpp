/*
 * Runs the two text conversion calls through UTF-8, asking for each conversion under three code
 * page values that must behave alike. Valid text goes through toWide and toNarrow, which measure
 * first and convert second, as callers are expected to. The other tests call the functions
 * directly to pin explicit lengths, short buffers, malformed input and bad arguments. Failures are
 * checked in two steps, a return of 0 and then the last error, so the last error is reset before
 * the call under test.
 */
#include "platform/win32/codepage.h"

#include "platform/win32/last_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The system and thread pages are held to the same results as CP_UTF8, so a byte sequence that is
// valid or malformed in one is so in all three.
constexpr UINT ansiPages[] = {CP_UTF8, CP_ACP, CP_THREAD_ACP};

// One text in both encodings, each side being the expected result of converting the other. The
// helpers pass c_str() with length -1, so a NUL inside either string would cut the text short.
struct TextPair {
    std::string narrow; // without the NUL
    std::u16string wide;
};

// A universal character name in a literal may not name a surrogate, so the rows with surrogate
// pairs list their code units as numbers.
const TextPair pairs[] = {
    {"", u""},
    {"plain ASCII", u"plain ASCII"},
    {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},                // two-byte sequences
    {"\xE2\x82\xAC 5", u"\u20AC 5"},                        // three bytes
    {"\xF0\x9F\x98\x80!", std::u16string{0xD83D, 0xDE00, '!'}}, // four bytes, a surrogate pair
    {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", std::u16string{0xFFFF, 0xDBFF, 0xDFFF}}, // the largest values
};

// Measures, then converts into a buffer of exactly the measured length plus a guard unit.
std::u16string toWide(UINT codePage, const std::string& narrow)
{
    // Length -1 makes the call read up to the NUL and count it in the result: the five bytes of
    // "\xC3\xA9t\xC3\xA9" give three units plus the NUL, so needed is 4.
    const int needed = MultiByteToWideChar(codePage, 0, narrow.c_str(), -1, nullptr, 0);
    std::u16string out(needed + 1, u'#');
    // The capacity passed is needed, not the size of out, so the guard unit lies just outside what
    // the call may write.
    EXPECT_EQ(MultiByteToWideChar(codePage, 0, narrow.c_str(), -1, out.data(), needed), needed);
    EXPECT_EQ(out.back(), u'#') << "wrote past the measured length";
    // Drops the converted NUL so that the result compares equal to the table. A failed measurement
    // gives 0, and the test avoids resizing to -1 by returning the empty text.
    out.resize(needed > 0 ? needed - 1 : 0);
    return out;
}

std::string toNarrow(UINT codePage, const std::u16string& wide)
{
    // The last two arguments stay null because CP_UTF8 refuses both a default character and a
    // used-default flag.
    const int needed = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(needed + 1, '#');
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, wide.c_str(), -1, out.data(), needed, nullptr, nullptr), needed);
    EXPECT_EQ(out.back(), '#') << "wrote past the measured length";
    out.resize(needed > 0 ? needed - 1 : 0);
    return out;
}

TEST(CodePage, ConvertsBothWaysInEveryAnsiPage)
{
    for (UINT page : ansiPages) {
        for (const TextPair& pair : pairs) {
            // The rows share the same two expectations, so the trace is what tells which page and
            // text failed.
            SCOPED_TRACE(testing::Message() << "code page " << page << ", text " << pair.narrow);
            EXPECT_EQ(toWide(page, pair.narrow), pair.wide);
            EXPECT_EQ(toNarrow(page, pair.wide), pair.narrow);
        }
    }
}

// With an explicit length the NUL is an ordinary character: it does not end the text, and none is
// added to the result.
TEST(CodePage, ExplicitLengthsCountNoNulAndKeepEmbeddedOnes)
{
    const char narrow[] = "a\0b\xC3\xA9";
    char16_t wide[4] = {};
    // Five bytes are a, NUL, b and a two-byte sequence, hence four units. The buffer holds exactly
    // four, so a terminator written or counted on top would make the call fail.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, narrow, 5, wide, 4), 4);
    // Both strings are built with a length, as a plain literal would stop at the embedded NUL.
    EXPECT_EQ(std::u16string(wide, 4), std::u16string(u"a\0b\u00E9", 4));

    char back[5] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 4, back, 5, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(back, 5), std::string(narrow, 5));
}

TEST(CodePage, TooSmallBufferFailsWithoutWritingPastIt)
{
    // The fourth unit is outside the capacity of 3 given below and must keep its mark. "abcd"
    // needs five units with its NUL. The first three units are not checked, since a failed call
    // may have filled them.
    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcd", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(wide[3], u'#');

    // A surrogate pair needs four bytes; three do not take it.
    char narrow[4] = {'#', '#', '#', '#'};
    // There is no NUL here, so the length of 2 has to be passed explicitly.
    const char16_t pair[] = {0xD83D, 0xDE00};
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, pair, 2, narrow, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(narrow[3], '#');
}

TEST(CodePage, MalformedUtf8IsRefused)
{
    // The last two rows use bytes that cannot occur in UTF-8: 0xF8 would lead a five-byte
    // sequence, and 0xFF is no lead or continuation byte at all.
    const char* const malformed[] = {
        "\x80",             // continuation byte without a lead
        "a\xC3",            // text ends inside a sequence
        "\xC3(",            // lead byte followed by a non-continuation
        "\xC0\xAF",         // overlong two-byte form of '/'
        "\xE0\x80\xAF",     // overlong three-byte form
        "\xF0\x80\x80\xAF", // overlong four-byte form
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF8\x88\x80\x80\x80",
        "\xFF",
    };
    for (UINT page : ansiPages) {
        for (const char* text : malformed) {
            SCOPED_TRACE(testing::Message() << "code page " << page << ", text " << text);
            char16_t out[8];
            SetLastError(ERROR_SUCCESS);
            // Measuring must already refuse the text, otherwise a caller would allocate a buffer
            // for a conversion that cannot succeed.
            EXPECT_EQ(MultiByteToWideChar(page, 0, text, -1, nullptr, 0), 0);
            EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
            SetLastError(ERROR_SUCCESS);
            // Eight units are more than any row could need, so a failure here comes from the text
            // and not from the capacity.
            EXPECT_EQ(MultiByteToWideChar(page, 0, text, -1, out, 8), 0);
            EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
        }
    }
}

TEST(CodePage, UnpairedSurrogatesAreRefused)
{
    // In order: a lone high surrogate, a lone low one, a high one followed by a letter, a low one
    // after a letter, and a pair in the wrong order.
    const std::u16string unpaired[] = {
        {0xD800},
        {0xDC00},
        {0xD83D, u'x'},
        {u'x', 0xDE00},
        {0xDE00, 0xD83D},
    };
    for (UINT page : ansiPages) {
        for (const std::u16string& text : unpaired) {
            // Malformed UTF-16 cannot be printed as text, so the trace shows the first unit as a
            // number, such as 55296 for 0xD800.
            SCOPED_TRACE(testing::Message() << "code page " << page << ", first unit " << int(text[0]));
            SetLastError(ERROR_SUCCESS);
            EXPECT_EQ(WideCharToMultiByte(page, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr), 0);
            EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
        }
    }
}

TEST(CodePage, BadArgumentsAreInvalidParameters)
{
    char16_t wide[4];
    char narrow[4];
    BOOL usedDefault = TRUE;
    // Each call breaks one rule and is otherwise valid. "a" with its NUL needs two units and the
    // buffers hold four, so lack of room cannot be the cause. The lambdas capture the buffers by
    // reference and are run in the loop below.
    const struct {
        const char* what;
        std::function<int()> call;
    } calls[] = {
        {"unknown code page", [&] { return MultiByteToWideChar(1252, 0, "a", -1, wide, 4); }},
        {"null source", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, wide, 4); }},
        {"zero source length", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 4); }},
        {"source length below -1", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", -2, wide, 4); }},
        {"null buffer with a capacity", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", -1, nullptr, 4); }},
        {"negative capacity", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", -1, wide, -1); }},
        {"wide: unknown code page",
         [&] { return WideCharToMultiByte(1252, 0, u"a", -1, narrow, 4, nullptr, nullptr); }},
        {"wide: null source",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, nullptr, -1, narrow, 4, nullptr, nullptr); }},
        {"UTF-8 with a default character",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", -1, narrow, 4, "?", nullptr); }},
        {"UTF-8 with a used-default flag",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", -1, narrow, 4, nullptr, &usedDefault); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(call(), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(CodePage, AnsiPageNeverUsesTheDefaultCharacter)
{
    char narrow[8];
    BOOL usedDefault = TRUE;
    // CP_THREAD_ACP accepts the two arguments that CP_UTF8 refuses. The euro sign takes three
    // bytes and the NUL one, hence 4; a substituted "?" would give 2.
    EXPECT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, u"\u20AC", -1, narrow, 8, "?", &usedDefault), 4);
    // The flag started as TRUE, so FALSE shows that the call wrote it.
    EXPECT_EQ(usedDefault, FALSE);
}

TEST(CodePage, SuccessLeavesTheLastError)
{
    // Any value other than ERROR_SUCCESS will do here: it shows that a successful call does not
    // clear the error.
    SetLastError(ERROR_FILE_NOT_FOUND);
    char16_t wide[2];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", -1, wide, 2), 2);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
