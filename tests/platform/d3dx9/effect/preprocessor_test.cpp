/*
 * Runs short effect sources through the preprocessor and checks the tokens or the error that come
 * out. A helper turns both outcomes into one string, so a single table of cases covers success and
 * failure with the same comparison. Include files come from an in-memory handler, whose log two
 * further tests read to check that opens and closes pair up, also when an error cuts the run
 * short. The last test calls the tokenizer directly, because line, column and kind are lost once
 * tokens are joined into text.
 */
#include "memory_include.h"
#include "platform/d3dx9/effect/preprocessor.h"
#include "platform/d3dx9/effect/tokenizer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using d3dx9_testing::MemoryInclude;
using namespace d3dxfx;

// One macro as a case lists it. The pointers are handed on as they are, so the strings must
// outlive the run; the cases use literals. A null definition is allowed and gives the macro the
// value 1.
struct Defined {
    const char* name;
    const char* definition;
};

// A source with macros and include files, and either the tokens it gives (joined by single
// spaces) or the error line it gives.
struct PreprocessCase {
    const char* name;
    std::string source;
    std::vector<Defined> macros;
    // Tokens are joined by one space whatever the spacing in the source, so "float x;" is expected
    // as "float x ;".
    std::string expected;
    std::map<std::string, std::string> includes = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of a dump of the struct.
void PrintTo(const PreprocessCase& c, std::ostream* out)
{
    *out << c.name;
}

// The tokens joined by spaces, or the error line.
std::string preprocess(const std::string& source, const std::vector<Defined>& macros, MemoryInclude& include)
{
    std::vector<D3DXMACRO> list;
    for (const Defined& macro : macros)
        list.push_back({macro.name, macro.definition});
    // D3DXMACRO lists carry no length: an entry with a null name ends them, so this one is needed
    // even when there are no macros.
    list.push_back({nullptr, nullptr});
    // Declared outside the try block because the handler still needs it to turn the error's
    // position into a file name.
    FileNames files;
    try {
        Preprocessor preprocessor(files, list.data(), &include);
        std::string text;
        for (const Token& token : preprocessor.run(source))
            text += (text.empty() ? "" : " ") + token.text;
        return text;
    } catch (const CompileError& error) {
        // An error replaces the whole result: tokens gathered before it are not part of the
        // string.
        return files.errorLine(error);
    }
}

class Preprocessing : public testing::TestWithParam<PreprocessCase> {};

TEST_P(Preprocessing, GivesTheTokensOrTheError)
{
    // A fresh handler for each case, so files and log entries do not carry over.
    MemoryInclude include;
    include.files = GetParam().includes;
    EXPECT_EQ(preprocess(GetParam().source, GetParam().macros, include), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Preprocessing,
    testing::Values(
        PreprocessCase{"comments and blanks go", "  // note\n/* a\n b */ float x; // end", {}, "float x ;"},
        PreprocessCase{"a listed macro with a null definition is 1", "A", {{"A", nullptr}}, "1"},
        PreprocessCase{"a listed macro with a value", "#if SHADER_VERSION == 30\nthirty\n#else\nother\n#endif",
                       {{"SHADER_VERSION", "30"}}, "thirty"},
        PreprocessCase{"an absent macro is not defined", "#ifdef SKIN\nskin\n#endif\n#ifndef SKIN\nrigid\n#endif\n"
                       "#if SKIN\nyes\n#endif", {}, "rigid"},
        PreprocessCase{"true and false in conditions", "#if FLAG && !false\nflag\n#endif", {{"FLAG", "true"}},
                       "flag"},
        PreprocessCase{"defined in both forms with elif",
                       "#if defined(A) && defined B\nboth\n#elif defined A || 0\na\n#elif 1\nnone\n#endif",
                       {{"A", "1"}}, "a"},
        PreprocessCase{"operators and precedence", "#if (1 + 2 * 3 == 7) && (-1 < 0) && (7 % 4 == 3) && "
                       "(1 << 4 == 16) && (0x10 == 16) && (~0 == -1) && (2 > 1 ? 5 : 0) == 5\nok\n#endif", {}, "ok"},
        PreprocessCase{"nested conditionals in a skipped branch",
                       "#if 0\n#if 1\nno\n#else\nno\n#endif\n#bogus\n#else\nyes\n#endif", {}, "yes"},
        PreprocessCase{"function-like macros, # and ##",
                       "#define CAT(a, b) a ## b\n#define STR(x) #x\n#define SQ(x) ((x) * (x))\nCAT(tex, 0) STR(a \"b\") SQ(2)",
                       {}, "tex0 \"a \\\"b\\\"\" ( ( 2 ) * ( 2 ) )"},
        PreprocessCase{"a macro does not expand inside itself", "#define x x + 1\n#define f(a) a + f\nx f(2)(3)", {},
                       "x + 1 2 + f ( 3 )"},
        PreprocessCase{"a function-like name without call stays", "#define f(a) a\nf + 1", {}, "f + 1"},
        PreprocessCase{"undef", "#define A 1\n#undef A\n#ifdef A\nyes\n#endif\nA", {}, "A"},
        PreprocessCase{"__LINE__ and __FILE__", "\n\n__LINE__ __FILE__", {}, "3 \"memory\""},
        PreprocessCase{"#line renumbers", "#line 100 \"main.fx\"\n__LINE__ __FILE__\n#error here", {},
                       "main.fx(101,1): error: #error here"},
        PreprocessCase{"pragmas are dropped", "#pragma pack_matrix(row_major)\nx", {}, "x"},
        PreprocessCase{"includes nest", "#include \"a.fxh\"\nmain", {}, "in_b in_a main",
                       {{"a.fxh", "#include <b.fxh>\nin_a"}, {"b.fxh", "in_b"}}},
        PreprocessCase{"#error names its file and line", "#include \"a.fxh\"", {},
                       "a.fxh(2,1): error: #error bad variant", {{"a.fxh", "x\n#error bad variant\n"}}},
        PreprocessCase{"a missing include", "\n  #include \"gone.fxh\"", {},
                       "memory(2,3): error: cannot open include file 'gone.fxh'"},
        PreprocessCase{"an include of itself stops at the nesting limit", "#include \"self.fxh\"", {},
                       "self.fxh(1,1): error: includes nested deeper than 32 at 'self.fxh'",
                       {{"self.fxh", "#include \"self.fxh\""}}},
        PreprocessCase{"an unterminated #if", "#ifdef A\nx", {}, "memory(1,2): error: #if without #endif"},
        PreprocessCase{"#endif without #if", "x\n#endif", {}, "memory(2,2): error: #endif without #if"},
        PreprocessCase{"#else after #else", "#if 1\n#else\n#else\n#endif", {}, "memory(3,2): error: #else after #else"},
        PreprocessCase{"division by zero", "#if 1 / 0\n#endif", {},
                       "memory(1,7): error: division by zero in #if expression"},
        PreprocessCase{"a malformed condition", "#if 1 +\n#endif", {}, "memory(1,2): error: #if expression ends early"},
        PreprocessCase{"a wrong argument count", "#define f(a, b) a\nf(1)", {},
                       "memory(2,1): error: macro 'f' takes 2 arguments, not 1"},
        PreprocessCase{"an unterminated call", "#define f(a) a\nf(1", {},
                       "memory(2,1): error: unterminated argument list of macro 'f'"},
        PreprocessCase{"an unterminated comment", "x /* y", {}, "memory(1,3): error: unterminated comment"},
        PreprocessCase{"an unknown directive", "#frobnicate", {}, "memory(1,2): error: unknown directive '#frobnicate'"},
        PreprocessCase{"a condition nested too deeply", "#if " + std::string(300, '(') + "1", {},
                       "memory(1,133): error: #if expression nested too deeply"},
        PreprocessCase{"a macro that expands without end", [] {
                           // The use of c gives 600 a; each becomes b, then 600 a that stay, as a
                           // is already being expanded. That makes 600 * 600 = 360000 tokens, over
                           // the limit of 262144, though neither body alone comes near it.
                           std::string body;
                           for (int i = 0; i < 600; ++i)
                               body += " a";
                           return "#define a b\n#define b" + body + "\n#define c" + body + "\nc";
                       }(), {}, "memory(4,1): error: the source expands to more than 262144 tokens"}));

TEST(PreprocessorIncludes, OpenAndCloseComeInNestedPairs)
{
    MemoryInclude include;
    include.files = {{"a.fxh", "#include \"b.fxh\"\n#include \"b.fxh\""}, {"b.fxh", "b"}};
    EXPECT_EQ(preprocess("#include \"a.fxh\"", {}, include), "b b");
    // The second include of b.fxh opens it anew, and only after the first is closed. a.fxh stays
    // open around both, so it closes last.
    EXPECT_EQ(include.log, (std::vector<std::string>{"open a.fxh", "open b.fxh", "close b.fxh", "open b.fxh",
                                                     "close b.fxh", "close a.fxh"}));
}

TEST(PreprocessorIncludes, AnErrorInsideAnIncludeStillClosesIt)
{
    MemoryInclude include;
    // The error arises two includes deep, so both files are open when it is thrown.
    include.files = {{"a.fxh", "#include \"b.fxh\""}, {"b.fxh", "#error stop"}};
    EXPECT_EQ(preprocess("#include \"a.fxh\"", {}, include), "b.fxh(1,1): error: #error stop");
    EXPECT_EQ(include.log.back(), "close a.fxh");
    // Two opens and two closes: with a.fxh closed last, the count shows that b.fxh was closed as
    // well.
    EXPECT_EQ(include.log.size(), 4u);
}

TEST(Tokenizer, ReportsLinesAndColumns)
{
    // The third line is a string holding an escaped quote, which must not end it, then a character
    // literal. Splitting there would change the count of six.
    const std::vector<Token> tokens = tokenize("a\n  bb >>= 1.5e-3f\n\"s\\\"\" 'c'", 0);
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[1].text, "bb");
    EXPECT_EQ(tokens[1].where.line, 2u);
    EXPECT_EQ(tokens[1].where.column, 3u);
    // Blanks before a token do not stop it from being the first of its line: bb starts in column 3
    // and still counts.
    EXPECT_TRUE(tokens[1].lineStart);
    EXPECT_EQ(tokens[2].text, ">>=");
    EXPECT_FALSE(tokens[2].lineStart);
    // The signed exponent and the f suffix belong to the number; the minus is not an operator
    // here.
    EXPECT_EQ(tokens[3].text, "1.5e-3f");
    EXPECT_EQ(tokens[3].kind, TokenKind::Number);
    EXPECT_EQ(tokens[4].kind, TokenKind::String);
    EXPECT_EQ(tokens[5].kind, TokenKind::Char);
}

} // namespace
