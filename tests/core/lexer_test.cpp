/*
 * Checks how Lexer cuts a text into tokens, what it reports on bad input and where it stands
 * afterwards. lexerFor builds a lexer over a text owned by the test; tokensOf and next turn reads
 * into plain values to compare. The larger case tables run under SCOPED_TRACE, so that a failure
 * names its text. Where logged messages matter, a LogCapture is made before the lexer to collect
 * them. A lexer keeps its position between calls, so in the longer tests an expectation depends on
 * the reads before it.
 */
#include "core/lexer.h"

#include "tests/core/log_capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Token {
    int kind;
    // Its meaning depends on the kind: the length for names and strings, the id for punctuation,
    // the number type for numbers, where 0 marks a malformed one such as 1.2.3.
    int subKind;
    std::string text;

    bool operator==(const Token&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to show tokens in failure
// messages.
void PrintTo(const Token& token, std::ostream* out)
{
    *out << "{" << token.kind << ", " << token.subKind << ", \"" << token.text << "\"}";
}

Token name(const std::string& text)
{
    return {TokenName, static_cast<int>(text.size()), text};
}

Token integer(const std::string& text)
{
    return {TokenNumber, NumberInteger, text};
}

Token real(const std::string& text)
{
    return {TokenNumber, NumberFloat, text};
}

Token punctuation(int id, const std::string& text)
{
    return {TokenPunctuation, id, text};
}

Token string(const std::string& text)
{
    return {TokenString, static_cast<int>(text.size()), text};
}

// A lexer named "test" over the text, which must outlive it.
Lexer lexerFor(std::string_view text, int flags = 0)
{
    return Lexer(text.data(), static_cast<int>(text.size()), "test", flags);
}

// Every token up to the first failed read.
std::vector<Token> tokensOf(const std::string& text, int flags = 0)
{
    Lexer lexer = lexerFor(text, flags);
    std::vector<Token> tokens;
    for (LexerToken token; lexer.ReadToken(token);)
        tokens.push_back({token.kind, token.subKind, token.text});
    return tokens;
}

struct TokenCase {
    std::string text;
    std::vector<Token> expected;
    int flags = 0;
};

TEST(Lexer, SplitsTextsIntoTokens)
{
    // An exponent needs a point before it and a small 'e': "1.5e3" is one number, but "1e3" is 1
    // and the name e3. A sign joins a number just when it touches it, so "- 5" gives two tokens.
    // With PathNames, the slash, point, colon, backslash and minus of a path stay inside the name.
    const TokenCase cases[] = {
        {"a->b", {name("a"), punctuation(13, "->"), name("b")}},
        {"a - > b", {name("a"), punctuation(17, "-"), punctuation(19, ">"), name("b")}},
        {"1.5e3", {real("1.5e3")}},
        {"1.5e-3x", {real("1.5e-3"), name("x")}},
        {"1e3", {integer("1"), name("e3")}},
        {"1.5E3", {real("1.5"), name("E3")}},
        {"1.2.3", {{TokenNumber, 0, "1.2.3"}}},
        {"-.5 +5 -7", {real("-.5"), integer("+5"), integer("-7")}},
        {".x", {punctuation(1, "."), name("x")}},
        {"- 5", {punctuation(17, "-"), integer("5")}},
        {"..", {punctuation(1, "."), punctuation(1, ".")}},
        {"#include _a1", {name("#include"), name("_a1")}},
        {"data/shaders.cache", {name("data/shaders.cache")}, Lexer::PathNames},
        {"C:\\x-y", {name("C:\\x-y")}, Lexer::PathNames},
        {"data/shaders.cache",
         {name("data"), punctuation(18, "/"), name("shaders"), punctuation(1, "."), name("cache")}},
        {"/*/ x", {name("x")}},
        {"/* a /* b */ c", {name("c")}},
        {"a // rest of line\nb", {name("a"), name("b")}},
        {"a /* unclosed", {name("a")}},
        {"x/", {name("x"), punctuation(18, "/")}},
        {"\"ab\"", {string("ab")}},
        {"\"\"", {string("")}},
        {"\"a\rb\xE9\"", {string("a\rb\xE9")}},
        {std::string("a\xE9" "b\x02" "c"), {name("a"), name("b"), name("c")}},
        {std::string("a\0b", 3), {name("a")}},
        {"{[(;:?,)]}", {punctuation(8, "{"), punctuation(10, "["), punctuation(6, "("), punctuation(3, ";"),
                        punctuation(4, ":"), punctuation(5, "?"), punctuation(2, ","), punctuation(7, ")"),
                        punctuation(11, "]"), punctuation(9, "}")}},
        {"\\+=*<|&!~", {punctuation(12, "\\"), punctuation(14, "+"), punctuation(15, "="), punctuation(16, "*"),
                        punctuation(20, "<"), punctuation(21, "|"), punctuation(22, "&"), punctuation(23, "!"),
                        punctuation(24, "~")}},
        {"  \n\t ", {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "text: " << c.text << " flags: " << c.flags);
        EXPECT_EQ(tokensOf(c.text, c.flags), c.expected);
    }
}

TEST(Lexer, ComputesNumberValues)
{
    struct NumberCase {
        const char* text;
        int intValue;
        float floatValue;
    };
    // The int value is cut towards zero and held to the int range: -2.7 gives -2, and 1.0e40 gives
    // INT_MAX while its float overflows to infinity. An integer text that is too large is held for
    // both values, so 99999999999 gives INT_MAX as a float too. The malformed 1.2.3 gives 0 for
    // both.
    const NumberCase cases[] = {
        {"42", 42, 42.0f},
        {"-7", -7, -7.0f},
        {"2.7", 2, 2.7f},
        {"-2.7", -2, -2.7f},
        {"-.5", 0, -0.5f},
        {"1.5e3", 1500, 1500.0f},
        {"1.2.3", 0, 0.0f},
        {"99999999999", INT_MAX, static_cast<float>(INT_MAX)},
        {"-99999999999", INT_MIN, static_cast<float>(INT_MIN)},
        {"1.0e40", INT_MAX, INFINITY},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        Lexer lexer = lexerFor(c.text);
        LexerToken token;
        ASSERT_TRUE(lexer.ReadToken(token));
        // ReadToken yields subKind without the computed flag, as the token table above shows; this
        // call adds it, so from here on subKind needs a bit test.
        token.ComputeValues();
        EXPECT_EQ(token.intValue, c.intValue);
        EXPECT_EQ(token.floatValue, c.floatValue);
        EXPECT_TRUE(token.subKind & NumberValuesComputed);
    }
}

TEST(Lexer, ReadsBinaryBlocksInsideTheBuffer)
{
    // The byte 0x01 starts a binary block, the next four hold its length with the low byte first,
    // here 3, and the data "xyz" begins at offset 6. Reading goes on behind it at offset 9.
    const std::string text("a\x01\x03\0\0\0xyz b", 12);
    Lexer lexer = lexerFor(text);
    LexerToken token;
    ASSERT_TRUE(lexer.ReadToken(token));
    ASSERT_TRUE(lexer.ReadToken(token));
    EXPECT_EQ(token.kind, TokenBinary);
    EXPECT_EQ(token.subKind, 3);
    EXPECT_TRUE(token.text.empty());
    // The data is not copied: the pointer leads into the caller's text and is good just as long as
    // that is.
    EXPECT_EQ(token.binaryData, reinterpret_cast<const std::uint8_t*>(text.data() + 6));
    ASSERT_TRUE(lexer.ReadToken(token));
    EXPECT_EQ(token.text, "b");
}

TEST(Lexer, RefusesEmptyAndTruncatedBinaryBlocks)
{
    // In turn: a length of 0, a length of 5 with two bytes left, a length cut off after two of its
    // four bytes, and 0xFFFFFFFF, which is -1 as a signed int and would slip under a simple upper
    // limit.
    for (const std::string& text : {std::string("\x01\0\0\0\0", 5), std::string("\x01\x05\0\0\0ab", 7),
                                   std::string("\x01\x05\0", 3), std::string("\x01\xFF\xFF\xFF\xFF", 5)}) {
        EXPECT_TRUE(tokensOf(text).empty());
    }
}

TEST(Lexer, CountsLinesThroughCommentsAndWhiteSpace)
{
    Lexer lexer = lexerFor("a\n/* x\n y */\n// c\nb");
    LexerToken token;
    ASSERT_TRUE(lexer.ReadToken(token));
    EXPECT_EQ(lexer.LineDelta(), 0);
    ASSERT_TRUE(lexer.ReadToken(token));
    EXPECT_EQ(token.text, "b");
    EXPECT_EQ(lexer.LineDelta(), 4);
}

TEST(Lexer, TextEndingInWhiteSpaceIsNotAtEndUntilTheLastRead)
{
    LogCapture log;
    Lexer lexer = lexerFor("a  \n ");
    LexerToken token;
    ASSERT_TRUE(lexer.ReadToken(token));
    // The white space after a token is left for the next read to pass over, so AtEnd() is still
    // false here. A plain end of text is no error, so the failing read logs nothing.
    EXPECT_FALSE(lexer.AtEnd());
    EXPECT_FALSE(lexer.ReadToken(token));
    EXPECT_TRUE(lexer.AtEnd());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(lexer.ErrorSeen());
}

// A text, the reads to make on it, and the messages they log.
struct ErrorCase {
    std::string text;
    std::function<void(Lexer&)> reads;
    std::vector<std::string> messages;
};

TEST(Lexer, ReportsErrorsAsMessageLines)
{
    auto readOne = [](Lexer& lexer) {
        LexerToken token;
        EXPECT_FALSE(lexer.ReadToken(token));
        EXPECT_TRUE(token.text.empty());
    };
    // Captures by copy, since the returned function runs after these parameters are gone. A
    // subKind of 0 asks for the kind alone.
    auto requireKind = [](int kind, int subKind) {
        return [=](Lexer& lexer) {
            LexerToken token;
            EXPECT_FALSE(lexer.RequireTokenKind(kind, subKind, token));
        };
    };
    // Messages are compared in full, so a change of wording in the lexer has to be made here as
    // well.
    const ErrorCase cases[] = {
        {"\"ab", readOne, {"missing trailing quote"}},
        {"\"a\nb\"", readOne, {"newline inside string"}},
        {"\x7F", readOne, {"unknown punctuation \x7F"}},
        {"@", readOne, {"unknown punctuation @"}},
        {"x", [](Lexer& lexer) { EXPECT_FALSE(lexer.RequireTokenText("{")); }, {"expected '{' but found 'x'"}},
        {"", [](Lexer& lexer) { EXPECT_FALSE(lexer.RequireTokenText("{")); }, {"couldn't find expected '{'"}},
        {"5", requireKind(TokenName, 0), {"expected a name but found '5'"}},
        {"x", requireKind(TokenNumber, 0), {"expected a number but found 'x'"}},
        {"x", requireKind(TokenString, 0), {"expected a string but found 'x'"}},
        {"x", requireKind(TokenPunctuation, 8), {"expected a punctuation but found 'x'"}},
        {"x", requireKind(7, 0), {"expected a unknown type but found 'x'"}},
        {"2.5", requireKind(TokenNumber, NumberInteger), {"expected integer but found '2.5'"}},
        {"5", requireKind(TokenNumber, NumberFloat), {"expected float but found '5'"}},
        {"1.2.3", requireKind(TokenNumber, 4), {"expected  but found '1.2.3'"}},
        {"}", requireKind(TokenPunctuation, 8), {"expected '{' but found '}'"}},
        {"}", requireKind(TokenPunctuation, 99), {"expected 'unkown punctuation' but found '}'"}},
        {" ", requireKind(TokenString, 0), {"couldn't read expected token in file: test"}},
        {"abc", [](Lexer& lexer) { EXPECT_EQ(lexer.ReadIntValue(), 0); },
         {"expected integer value, found 'abc' in file test"}},
        {"2.7", [](Lexer& lexer) { EXPECT_EQ(lexer.ReadIntValue(), 2); },
         {"expected integer value, found '2.7' in file test"}},
        {"", [](Lexer& lexer) { EXPECT_EQ(lexer.ReadIntValue(), 0); }, {"couldn't read expected integer in file test"}},
        {"\"true\"", [](Lexer& lexer) { EXPECT_FALSE(lexer.ReadBoolValue()); }, {"expected bool value but not found it"}},
        {"", [](Lexer& lexer) { EXPECT_FALSE(lexer.ReadBoolValue()); }, {"couldn't read expected bool"}},
        {"x", [](Lexer& lexer) { EXPECT_EQ(lexer.ReadFloatValue(), 0.0f); },
         {"expected float value, found 'x' in file test"}},
        {"", [](Lexer& lexer) { EXPECT_EQ(lexer.ReadFloatValue(), 0.0f); },
         {"couldn't read expected floating point number in file test"}},
        {"1 x 2",
         [](Lexer& lexer) {
             // Starts from 9 to show that the failed places are set to 0. The refused x stays
             // unread, so the third place meets it again: that makes two equal messages, and the 2
             // is not reached.
             float values[3] = {9, 9, 9};
             EXPECT_EQ(lexer.ReadFloatArray(values, 3), 1);
             EXPECT_EQ(values[0], 1.0f);
             EXPECT_EQ(values[1], 0.0f);
             EXPECT_EQ(values[2], 0.0f);
         },
         {"expected float value, found 'x' in file test", "expected float value, found 'x' in file test"}},
        {"x", [](Lexer& lexer) { EXPECT_FALSE(lexer.LoadMemory("y", 1, "other")); },
         {"Lexer::LoadMemory: another script already loaded"}},
        {"x",
         [](Lexer& lexer) {
             lexer.Unload();
             LexerToken token;
             EXPECT_FALSE(lexer.ReadToken(token));
         },
         {"Lexer::ReadToken: no file loaded"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        Lexer lexer = lexerFor(c.text);
        c.reads(lexer);
        EXPECT_EQ(log.messages(), c.messages);
        EXPECT_EQ(lexer.ErrorSeen(), true);
    }
}

TEST(Lexer, MessageLinesHaveTheLevelMessage)
{
    LogCapture log;
    Lexer lexer = lexerFor("@");
    LexerToken token;
    lexer.ReadToken(token);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\tMESSAGE\tunknown punctuation @"), std::string::npos);
}

TEST(Lexer, QuietErrorsAreSeenButNotLogged)
{
    LogCapture log;
    Lexer lexer = lexerFor("@", Lexer::QuietErrors);
    LexerToken token;
    EXPECT_FALSE(lexer.ReadToken(token));
    EXPECT_TRUE(lexer.ErrorSeen());
    EXPECT_TRUE(log.lines().empty());
}

// The token that the next read yields, or "(none)".
std::string next(Lexer& lexer)
{
    LexerToken token;
    return lexer.ReadToken(token) ? token.text : "(none)";
}

TEST(Lexer, FailedRequestsLeaveTheTokenToReadAgain)
{
    LogCapture log;
    Lexer lexer = lexerFor("2.7 x } \"s\"");
    LexerToken token;
    EXPECT_EQ(lexer.ReadIntValue(), 2);
    EXPECT_FALSE(lexer.RequireTokenKind(TokenName, 0, token));
    EXPECT_EQ(next(lexer), "2.7");
    EXPECT_FALSE(lexer.RequireTokenText("y"));
    EXPECT_EQ(lexer.ReadFloatValue(), 0.0f);
    EXPECT_EQ(next(lexer), "x");
    EXPECT_FALSE(lexer.RequireTokenKind(TokenPunctuation, 8, token));
    EXPECT_EQ(next(lexer), "}");
    EXPECT_FALSE(lexer.ReadBoolValue());
    EXPECT_EQ(next(lexer), "s");
}

TEST(Lexer, StringErrorsLeaveThePositionAtTheStoppingByte)
{
    LogCapture log;
    Lexer lexer = lexerFor("\"a\nb");
    LexerToken token;
    EXPECT_FALSE(lexer.ReadToken(token));
    // The opening quote and the a are used up, unlike the tokens of failed requests; reading
    // resumes at the line end, which is skipped, and finds b.
    EXPECT_EQ(next(lexer), "b");
}

TEST(Lexer, ReadsValues)
{
    // The five bool reads take true, 1, 0, yes and 0.5; the last two count as false without an
    // error. ReadFloatValue takes the integer 7 as well.
    Lexer lexer = lexerFor("42 -3 true 1 0 yes 0.5 -1.5 7");
    EXPECT_EQ(lexer.ReadIntValue(), 42);
    EXPECT_EQ(lexer.ReadIntValue(), -3);
    EXPECT_TRUE(lexer.ReadBoolValue());
    EXPECT_TRUE(lexer.ReadBoolValue());
    EXPECT_FALSE(lexer.ReadBoolValue());
    EXPECT_FALSE(lexer.ReadBoolValue());
    EXPECT_FALSE(lexer.ReadBoolValue());
    EXPECT_EQ(lexer.ReadFloatValue(), -1.5f);
    EXPECT_EQ(lexer.ReadFloatValue(), 7.0f);
    EXPECT_FALSE(lexer.ErrorSeen());
}

TEST(Lexer, AcceptsRequestedTokens)
{
    Lexer lexer = lexerFor("{ 5 2.5 name \"s\" ;");
    LexerToken token;
    EXPECT_TRUE(lexer.PeekTokenText("{"));
    EXPECT_TRUE(lexer.RequireTokenText("{"));
    EXPECT_TRUE(lexer.RequireTokenKind(TokenNumber, NumberInteger, token));
    EXPECT_TRUE(lexer.RequireTokenKind(TokenNumber, 0, token));
    EXPECT_TRUE(lexer.RequireTokenKind(TokenName, 0, token));
    EXPECT_TRUE(lexer.RequireTokenKind(TokenString, 0, token));
    EXPECT_TRUE(lexer.RequireTokenKind(TokenPunctuation, 3, token));
    EXPECT_FALSE(lexer.PeekTokenText(";"));
    EXPECT_FALSE(lexer.ErrorSeen());
}

TEST(Lexer, SkipsLines)
{
    struct SkipCase {
        const char* text;
        const char* after; // the token read before SkipLine
        bool result;
        const char* next;
    };
    // SkipLine passes the rest of the last token's line and leaves the first token of a later line
    // unread. In the second case nothing is left to pass; in the third the line changes inside the
    // comment, so c already counts as a later line.
    const SkipCase cases[] = {
        {"a b c\nd", "a", true, "d"},
        {"a\nb c", "a", true, "b"},
        {"a b /* x\n */ c", "a", true, "c"},
        {"a b c", "a", false, "(none)"},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.text);
        Lexer lexer = lexerFor(c.text);
        EXPECT_EQ(next(lexer), c.after);
        EXPECT_EQ(lexer.SkipLine(), c.result);
        EXPECT_EQ(next(lexer), c.next);
    }
    Lexer empty = lexerFor("");
    EXPECT_FALSE(empty.SkipLine());
}

TEST(Lexer, ReadsTokensOfTheSameLine)
{
    Lexer lexer = lexerFor("a b\nc");
    LexerToken token;
    EXPECT_EQ(next(lexer), "a");
    EXPECT_TRUE(lexer.ReadTokenSameLine(token));
    EXPECT_EQ(token.text, "b");
    // c stands on the next line: it is refused and stays unread, while the token passed in is
    // emptied.
    EXPECT_FALSE(lexer.ReadTokenSameLine(token));
    EXPECT_TRUE(token.text.empty());
    EXPECT_EQ(next(lexer), "c");
    EXPECT_FALSE(lexer.ReadTokenSameLine(token));
}

TEST(Lexer, SkipsBlocksAndUntilTexts)
{
    Lexer lexer = lexerFor("{ a { b } c } d x { y } z");
    // With true the block's opening brace is still to be read; with false, as further down, the
    // caller has read it already. Inner braces are counted, so the first "}" does not end this
    // block.
    EXPECT_TRUE(lexer.SkipBlock(true));
    EXPECT_EQ(next(lexer), "d");
    EXPECT_TRUE(lexer.SkipBlock(true)); // a first token other than '{' is skipped alone
    EXPECT_EQ(next(lexer), "{");
    EXPECT_TRUE(lexer.SkipBlock(false));
    EXPECT_EQ(next(lexer), "z");
    EXPECT_FALSE(lexer.SkipBlock(true));

    lexer.Rewind();
    EXPECT_TRUE(lexer.SkipUntilText("c"));
    EXPECT_EQ(next(lexer), "}");
    EXPECT_FALSE(lexer.SkipUntilText("missing"));

    Lexer unclosed = lexerFor("{ a");
    EXPECT_FALSE(unclosed.SkipBlock(true));
}

TEST(Lexer, RewindsAndRestoresPositions)
{
    const std::string text = "a\nb c";
    Lexer lexer;
    ASSERT_TRUE(lexer.LoadMemory(text.data(), static_cast<int>(text.size()), "test", 10));
    EXPECT_EQ(next(lexer), "a");
    LexerPosition saved;
    lexer.SavePosition(saved);
    EXPECT_EQ(saved.line, 10);
    EXPECT_EQ(next(lexer), "b");
    EXPECT_EQ(next(lexer), "c");
    lexer.RestorePosition(saved);
    EXPECT_EQ(next(lexer), "b");
    EXPECT_EQ(lexer.LineDelta(), 1);
    lexer.Rewind();
    lexer.SavePosition(saved);
    EXPECT_EQ(saved.line, 1);
    EXPECT_EQ(next(lexer), "a");
}

TEST(Lexer, LoadsAnotherTextAfterUnload)
{
    Lexer lexer("a", 1, "first");
    lexer.Unload();
    EXPECT_TRUE(lexer.LoadMemory("b", 1, "second"));
    EXPECT_EQ(next(lexer), "b");
}

TEST(Lexer, UsesCustomPunctuationTablesLongestFirst)
{
    // The order of the table does not decide between lengths: "<<=" wins over "<" though it stands
    // later. For equal texts the first entry wins, so "=" reads as 3, while id 5 can still be
    // looked up. The entry without a text ends the table.
    const LexerPunctuation table[] = {{"<", 1}, {"<<", 2}, {"=", 3}, {"<<=", 4}, {"=", 5}, {nullptr, 0}};
    const std::string text = "<<=<<<==-";
    Lexer lexer = lexerFor(text, Lexer::QuietErrors);
    lexer.SetPunctuationTable(table);
    std::vector<int> ids;
    for (LexerToken token; lexer.ReadToken(token);)
        ids.push_back(token.subKind);
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 1, 3, 3}));
    EXPECT_TRUE(lexer.ErrorSeen()); // '-' is not in the table
    EXPECT_STREQ(lexer.PunctuationText(5), "=");
    EXPECT_STREQ(lexer.PunctuationText(17), "unkown punctuation");

    // The custom table outlasts Unload() and a new load. Setting a null table brings the built-in
    // one back, under which the same text starts with a lone "<".
    lexer.Unload();
    ASSERT_TRUE(lexer.LoadMemory(text.data(), static_cast<int>(text.size()), "again"));
    EXPECT_EQ(next(lexer), "<<=");

    lexer.SetPunctuationTable(nullptr);
    lexer.Rewind();
    EXPECT_EQ(next(lexer), "<");
    EXPECT_STREQ(lexer.PunctuationText(17), "-");
}

} // namespace
