#pragma once

// The script lexer: splits a text held in memory into names, numbers, quoted strings, punctuation and
// binary blocks. It reads only the caller's memory and opens no files. Errors are written to the log
// as lines of the level "MESSAGE"; the failing call returns false (or 0) and the lexer stays usable.
// Operations that fail after reading a token put it back ("unread"), so the next read yields it again.
// The lexer never reads past the end of its buffer, so the buffer needs no terminating zero byte; a
// zero byte inside it ends the text.

#include "core/lexer_punctuation.h"
#include "core/lexer_token.h"

#include <memory>
#include <string>
#include <string_view>

class Lexer {
public:
    // Bits of the flags word.
    enum Flags : int {
        QuietErrors = 1,   // errors are not logged (ErrorSeen still becomes true)
        QuietWarnings = 2, // accepted for callers that pass it: warnings are never shown anyway
        PathNames = 16,    // '/', '\', ':', '.' and '-' continue a name, so that paths read as one name
    };

    explicit Lexer(int flags = 0);
    Lexer(const char* buffer, int length, const char* name, int flags = 0);
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    // Makes `buffer` (the caller's memory, neither copied nor freed; it must stay unchanged while
    // loaded) the text to read, starting at line `firstLine`. Fails when a buffer is loaded already.
    bool LoadMemory(const char* buffer, int length, const char* name, int firstLine = 1);
    void Unload();

    // Null selects the default table.
    void SetPunctuationTable(const LexerPunctuation* table);

    // The next token; false at the end of the text (nothing is reported) or on an error.
    bool ReadToken(LexerToken& token);

    // Back to the start of the buffer, at line 1.
    void Rewind();
    // True once the read position has reached the end (white space may still follow while false).
    bool AtEnd() const { return position >= end; }
    // The line breaks that the last ReadToken crossed.
    int LineDelta() const { return line - lastLine; }
    bool ErrorSeen() const { return errorSeen; }
    void SavePosition(LexerPosition& out) const;
    // The name the text was loaded under.
    const std::string& Name() const { return name; }
    // The text from the read position to the end of the buffer.
    std::string_view RemainingText() const { return {position, std::size_t(end - position)}; }
    void RestorePosition(const LexerPosition& saved);

    // The text of the first entry of the current table with that id, or "unkown punctuation".
    const char* PunctuationText(int id) const;

    // True when the next token's text equals `text`; the token stays unread.
    bool PeekTokenText(const char* text);
    bool RequireTokenText(const char* text);
    // Reads a token of that kind; for numbers `subKind` holds the NumberClass bits that are required,
    // for punctuation the id.
    bool RequireTokenKind(int kind, int subKind, LexerToken& token);
    // Reads up to and including the first token whose text equals `text`.
    bool SkipUntilText(const char* text);
    int ReadIntValue();
    bool ReadBoolValue();
    float ReadFloatValue();
    // `count` float values into out[0 .. count-1]; errors show in the log and in ErrorSeen only.
    int ReadFloatArray(float* out, int count);
    // Skips a block in braces, the opening one included unless it was read already.
    bool SkipBlock(bool openingBraceNotRead);
    // Skips the tokens on the line of the last read; the first token of a later line stays unread.
    bool SkipLine();
    // The next token when it lies on the line of the last read; else it stays unread.
    bool ReadTokenSameLine(LexerToken& token);

    void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Warnings are not shown anywhere.
    void ReportWarning(const char* /*format*/, ...) {}

private:
    bool SkipWhiteSpace();
    bool SkipLineComment();
    bool SkipBlockComment();
    bool ReadIdentifier(LexerToken& token);
    bool ReadNumeral(LexerToken& token);
    bool ReadQuotedString(LexerToken& token);
    bool ReadPunctuation(LexerToken& token);
    bool ReadBinaryBlock(LexerToken& token);
    bool ContinuesName(char c) const;
    void Unread();

    bool loaded = false;
    std::string name;
    const char* buffer = nullptr;
    const char* position = nullptr;
    const char* end = nullptr;
    const char* lastTokenStart = nullptr;
    int line = 0;
    int lastLine = 0;
    int flags = 0;
    const LexerPunctuation* punctuation;
    const LexerPunctuationIndex* index;
    std::unique_ptr<LexerPunctuationIndex> customIndex; // the index of a table other than the default
    bool errorSeen = false;
};
