// The lexer's operations that demand a given text or kind of token, read values, and skip.

#include "core/lexer.h"

namespace {

const char* kindName(int kind)
{
    switch (kind) {
    case TokenName:
        return "name";
    case TokenNumber:
        return "number";
    case TokenString:
        return "string";
    case TokenPunctuation:
        return "punctuation";
    // TokenBinary and TokenNone end up here too.
    default:
        return "unknown type";
    }
}

const char* numberClassName(int numberClass)
{
    if (numberClass & NumberInteger)
        return "integer";
    if (numberClass & NumberFloat)
        return "float";
    return "";
}

// The kind has to be tested along with the id, because subKind means something else for other
// kinds: a name of 8 letters also has subKind 8, the id of the opening brace.
bool isPunctuation(const LexerToken& token, int id)
{
    return token.kind == TokenPunctuation && token.subKind == id;
}

constexpr int openingBrace = 8;
constexpr int closingBrace = 9;

} // namespace

// The token is put back before the comparison, so the next read gets it whether or not the text
// matched.
bool Lexer::PeekTokenText(const char* text)
{
    LexerToken token;
    if (!ReadToken(token))
        return false;
    Unread();
    return token.text == text;
}

bool Lexer::RequireTokenText(const char* text)
{
    LexerToken token;
    if (!ReadToken(token)) {
        Unread();
        ReportError("couldn't find expected '%s'", text);
        return false;
    }
    // The text alone is compared, whatever the token's kind. On a mismatch the token goes back,
    // and the message quotes it from the local copy.
    if (token.text != text) {
        Unread();
        ReportError("expected '%s' but found '%s'", text, token.text.c_str());
        return false;
    }
    return true;
}

// The tests run from general to specific, and a token that fails one is put back. For names and
// strings subKind is ignored, since there it is only a length.
bool Lexer::RequireTokenKind(int kind, int subKind, LexerToken& token)
{
    if (!ReadToken(token)) {
        Unread();
        ReportError("couldn't read expected token in file: %s", name.c_str());
        return false;
    }
    if (token.kind != kind) {
        Unread();
        ReportError("expected a %s but found '%s'", kindName(kind), token.text.c_str());
        return false;
    }
    // Every bit asked for must be set, and extra bits do no harm: asking for 1 accepts 5 (5 & 1 =
    // 1) but rejects 2 (2 & 1 = 0). Asking for 0 accepts any number.
    if (kind == TokenNumber && (token.subKind & subKind) != subKind) {
        Unread();
        ReportError("expected %s but found '%s'", numberClassName(subKind), token.text.c_str());
        return false;
    }
    if (kind == TokenPunctuation && token.subKind != subKind) {
        Unread();
        ReportError("expected '%s' but found '%s'", PunctuationText(subKind), token.text.c_str());
        return false;
    }
    return true;
}

// Consumes the tokens it passes and the match itself, so reading goes on behind the match. Without
// a match everything up to the failing read is consumed.
bool Lexer::SkipUntilText(const char* text)
{
    LexerToken token;
    while (ReadToken(token)) {
        if (token.text == text)
            return true;
    }
    return false;
}

int Lexer::ReadIntValue()
{
    LexerToken token;
    if (!ReadToken(token)) {
        Unread();
        ReportError("couldn't read expected integer in file %s", name.c_str());
        return 0;
    }
    // A number with neither class bit passes this test without an error, and ComputeValues then
    // gives it the value 0.
    if (token.kind != TokenNumber || token.subKind == NumberFloat) {
        Unread();
        ReportError("expected integer value, found '%s' in file %s", token.text.c_str(), name.c_str());
        if (token.kind != TokenNumber)
            return 0;
    }
    // A float is still given as its value truncated toward zero, though it stays unread.
    token.ComputeValues();
    return token.intValue;
}

bool Lexer::ReadBoolValue()
{
    LexerToken token;
    if (!ReadToken(token)) {
        Unread();
        ReportError("couldn't read expected bool");
        return false;
    }
    // Any name other than "true" counts as false and is consumed without an error.
    if (token.kind == TokenName)
        return token.text == "true";
    if (token.kind == TokenNumber) {
        // The truncated integer decides, so 1.5 is true while 0.5 becomes 0 and is false.
        token.ComputeValues();
        return token.intValue != 0;
    }
    Unread();
    ReportError("expected bool value but not found it");
    return false;
}

float Lexer::ReadFloatValue()
{
    LexerToken token;
    if (!ReadToken(token)) {
        Unread();
        ReportError("couldn't read expected floating point number in file %s", name.c_str());
        return 0.0f;
    }
    if (token.kind != TokenNumber) {
        Unread();
        ReportError("expected float value, found '%s' in file %s", token.text.c_str(), name.c_str());
        return 0.0f;
    }
    token.ComputeValues();
    return token.floatValue;
}

// The result is 1 even when elements fail. A token that is no number is put back and met again by
// each later element: for "1 x 2" and a count of 3, out becomes 1, 0, 0 with two errors reported.
int Lexer::ReadFloatArray(float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = ReadFloatValue();
    return 1;
}

bool Lexer::SkipBlock(bool openingBraceNotRead)
{
    int depth = openingBraceNotRead ? 0 : 1;
    LexerToken token;
    // The test stands at the end because depth may start at 0, before the opening brace has been
    // read. Nested braces raise and lower depth, so for "{ a { b } c }" it runs 1, 2, 1, 0 and the
    // loop stops behind the last brace.
    do {
        if (!ReadToken(token))
            return false;
        if (isPunctuation(token, openingBrace))
            ++depth;
        else if (isPunctuation(token, closingBrace))
            --depth;
    } while (depth != 0);
    return true;
}

bool Lexer::SkipLine()
{
    if (position >= end)
        return false;
    LexerToken token;
    while (ReadToken(token)) {
        // Differing line numbers mean that this read moved on to another line. The token belongs
        // there and is put back for the next read.
        if (line != lastLine) {
            Unread();
            return true;
        }
    }
    return false;
}

// Reads into a local token so that the caller's one is replaced only on success. At a line change
// just its text is cleared, and after a failed read it is untouched.
bool Lexer::ReadTokenSameLine(LexerToken& token)
{
    LexerToken next;
    if (!ReadToken(next)) {
        Unread();
        return false;
    }
    if (line != lastLine) {
        Unread();
        token.text.clear();
        return false;
    }
    token = next;
    return true;
}
