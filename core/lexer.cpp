/*
 * Turns a text in the caller's memory into tokens, one for each ReadToken call. SkipWhiteSpace
 * moves to the first significant byte, which selects a reader for names, numbers, strings,
 * punctuation or binary blocks; that reader fills the token and moves the position past it. The
 * start of each read is remembered so that Unread can go back to it. Lines are counted only while
 * white space and comments are skipped, since no token text spans a line break except the raw
 * bytes of a binary block.
 */
#include "core/lexer.h"

#include "core/log_stream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Control bytes, the blank and every byte from 0x80 up (negative as a signed char); 0x01 opens a
// binary block and a zero byte ends the text.
bool isWhiteSpace(char c)
{
    // The cast gives the same answer where plain char is unsigned: byte 0xE9 becomes -23 and
    // counts as white space.
    return static_cast<signed char>(c) <= 0x20 && c != '\x01' && c != '\0';
}

bool isSign(char c)
{
    return c == '-' || c == '+';
}

// A digit; '.', '-' or '+' before a digit; '-' or '+' before a '.'.
bool startsNumber(const char* at, const char* end)
{
    const char next = at + 1 < end ? at[1] : '\0';
    // "-5", ".5" and "-.5" start numbers, while "->" and "- 5" do not. What stands before the sign
    // is not considered, so "3-2" reads as the numbers 3 and -2.
    return isDigit(*at) || ((*at == '.' || isSign(*at)) && isDigit(next)) || (isSign(*at) && next == '.');
}

} // namespace

Lexer::Lexer(int flags)
    : flags(flags)
    , punctuation(defaultLexerPunctuation())
    , index(&LexerPunctuationIndex::forDefaultTable())
{
}

Lexer::Lexer(const char* buffer, int length, const char* name, int flags)
    : Lexer(flags)
{
    LoadMemory(buffer, length, name, 1);
}

bool Lexer::LoadMemory(const char* buffer, int length, const char* name, int firstLine)
{
    if (loaded) {
        ReportError("Lexer::LoadMemory: another script already loaded");
        return false;
    }
    this->name = name;
    this->buffer = buffer;
    position = lastTokenStart = buffer;
    end = buffer + length;
    line = lastLine = firstLine;
    loaded = true;
    return true;
}

void Lexer::Unload()
{
    // Only the flag changes. The caller's memory is left alone and a new LoadMemory is accepted.
    loaded = false;
}

void Lexer::SetPunctuationTable(const LexerPunctuation* table)
{
    if (table == nullptr || table == defaultLexerPunctuation()) {
        punctuation = defaultLexerPunctuation();
        index = &LexerPunctuationIndex::forDefaultTable();
        // The index pointer has already moved to the shared index, so freeing the custom one
        // leaves nothing dangling.
        customIndex.reset();
        return;
    }
    // The index stores positions within this table, so both are replaced together. The table
    // itself is not copied and must outlive its use here.
    customIndex = std::make_unique<LexerPunctuationIndex>(table);
    punctuation = table;
    index = customIndex.get();
}

void Lexer::Rewind()
{
    position = lastTokenStart = buffer;
    line = lastLine = 1;
}

void Lexer::SavePosition(LexerPosition& out) const
{
    // The saved pointers refer to the loaded buffer and mean nothing once another one is loaded.
    out = {position, lastTokenStart, line, lastLine};
}

void Lexer::RestorePosition(const LexerPosition& saved)
{
    position = saved.position;
    lastTokenStart = saved.lastTokenStart;
    line = saved.line;
    lastLine = saved.lastLine;
}

void Lexer::Unread()
{
    // This goes back to before the white space that preceded the token. The next read crosses the
    // same line breaks again, so the line is put back too. Only one token can be undone.
    position = lastTokenStart;
    line = lastLine;
}

const char* Lexer::PunctuationText(int id) const
{
    for (const LexerPunctuation* entry = punctuation; entry->text != nullptr; ++entry) {
        if (entry->id == id)
            return entry->text;
    }
    return "unkown punctuation";
}

bool Lexer::ReadToken(LexerToken& token)
{
    if (!loaded) {
        ReportError("Lexer::ReadToken: no file loaded");
        return false;
    }
    lastLine = line;
    lastTokenStart = position;
    // Only the text is cleared, so after a failed read the other fields may still describe an
    // earlier token.
    token.text.clear();
    if (!SkipWhiteSpace())
        return false;

    const char c = *position;
    if (c == '\x01')
        return ReadBinaryBlock(token);
    // Tested before punctuation, otherwise "-5" would come out as "-" and "5".
    if (startsNumber(position, end))
        return ReadNumeral(token);
    if (c == '"')
        return ReadQuotedString(token);
    // '#' can begin a name but does not continue one: "a#b" gives "a" and "#b".
    if (isLetter(c) || c == '_' || c == '#')
        return ReadIdentifier(token);
    return ReadPunctuation(token);
}

bool Lexer::SkipWhiteSpace()
{
    for (;;) {
        for (; position < end && isWhiteSpace(*position); ++position) {
            if (*position == '\n')
                ++line;
        }
        // The position stays at the end or on the zero byte, so further reads return false as
        // well.
        if (position >= end || *position == '\0')
            return false;
        const char next = position + 1 < end ? position[1] : '\0';
        // A '/' that opens no comment is left for ReadPunctuation.
        if (*position != '/' || (next != '/' && next != '*'))
            return true;
        if (!(next == '/' ? SkipLineComment() : SkipBlockComment()))
            return false;
    }
}

bool Lexer::SkipLineComment()
{
    position += 2;
    for (; position < end && *position != '\0'; ++position) {
        if (*position == '\n') {
            ++line;
            ++position;
            return true;
        }
    }
    return false;
}

bool Lexer::SkipBlockComment()
{
    // The search for the closing '/' starts right after the opening "/*", whose star counts as the
    // byte before it: "/*/" is a whole comment.
    for (position += 2; position < end && *position != '\0'; ++position) {
        if (*position == '/' && position[-1] == '*') {
            ++position;
            return true;
        }
        if (*position == '/' && position + 1 < end && position[1] == '*')
            ReportWarning("nested comment");
        if (*position == '\n')
            ++line;
    }
    return false;
}

bool Lexer::ContinuesName(char c) const
{
    if (isLetter(c) || isDigit(c) || c == '_')
        return true;
    // With PathNames, "data/a.cfg" is one name; without it, the tokens are data, /, a, . and cfg.
    // A "//" inside such a name does not start a comment.
    return (flags & PathNames) && (c == '/' || c == '\\' || c == ':' || c == '.' || c == '-');
}

bool Lexer::ReadIdentifier(LexerToken& token)
{
    const char* stop = position + 1;
    while (stop < end && ContinuesName(*stop))
        ++stop;
    token.text.assign(position, stop);
    token.kind = TokenName;
    token.subKind = static_cast<int>(token.text.size());
    position = stop;
    return true;
}

bool Lexer::ReadNumeral(LexerToken& token)
{
    const char* stop = position;
    if (isSign(*stop))
        ++stop;
    int dots = 0;
    // "7" has no dot and is an integer, and "1.5e-3" is one float. "1.2.3" is taken whole but with
    // class 0, neither integer nor float. "5e3" gives the integer 5 and then the name e3.
    for (; stop < end && (isDigit(*stop) || *stop == '.'); ++stop) {
        if (*stop == '.')
            ++dots;
    }
    int numberClass = 0;
    if (dots == 0) {
        numberClass = NumberInteger;
    } else if (dots == 1) {
        numberClass = NumberFloat;
        // Only a lower-case 'e' continues a float with its exponent.
        if (stop < end && *stop == 'e') {
            ++stop;
            if (stop < end && isSign(*stop))
                ++stop;
            while (stop < end && isDigit(*stop))
                ++stop;
        }
    }
    token.text.assign(position, stop);
    token.kind = TokenNumber;
    token.subKind = numberClass;
    // The digits are not converted here. Zeroing keeps a reused token from carrying the value of
    // an earlier number.
    token.intValue = 0;
    token.floatValue = 0.0f;
    position = stop;
    return true;
}

bool Lexer::ReadQuotedString(LexerToken& token)
{
    const char* stop = position + 1;
    // There are no escapes: a backslash is an ordinary byte, and the next quote ends the string.
    while (stop < end && *stop != '"' && *stop != '\0' && *stop != '\n')
        ++stop;
    if (stop >= end || *stop == '\0') {
        position = stop;
        ReportError("missing trailing quote");
        return false;
    }
    if (*stop == '\n') {
        // Reading resumes at the line break, which SkipWhiteSpace then counts.
        position = stop;
        ReportError("newline inside string");
        return false;
    }
    token.text.assign(position + 1, stop);
    token.kind = TokenString;
    token.subKind = static_cast<int>(token.text.size());
    position = stop + 1;
    return true;
}

bool Lexer::ReadPunctuation(LexerToken& token)
{
    const int entry = index->match(punctuation, position, end);
    if (entry < 0) {
        // The byte is saved for the message because Unread moves the position. The next read meets
        // the same byte and fails again, so a caller's loop has to stop on false.
        const char c = *position;
        Unread();
        ReportError("unknown punctuation %c", c);
        return false;
    }
    token.text = punctuation[entry].text;
    token.kind = TokenPunctuation;
    token.subKind = punctuation[entry].id;
    position += token.text.size();
    return true;
}

bool Lexer::ReadBinaryBlock(LexerToken& token)
{
    // 0x01, a 32-bit little-endian length, then that many bytes.
    constexpr std::ptrdiff_t headerSize = 5;
    // A malformed block fails without a report and leaves the position on its 0x01 byte.
    if (end - position < headerSize)
        return false;
    // Unsigned bytes avoid sign extension, and the top byte is widened before its shift so that it
    // cannot overflow an int. Length bytes 02 01 00 00 give 258.
    const auto* header = reinterpret_cast<const unsigned char*>(position);
    const std::uint32_t blockLength = header[1] | (header[2] << 8) | (header[3] << 16)
        | (static_cast<std::uint32_t>(header[4]) << 24);
    // The header check above keeps the subtraction from going negative, so the length is compared
    // with the bytes that really remain.
    if (blockLength == 0 || blockLength > static_cast<std::uint64_t>(end - position - headerSize))
        return false;
    token.kind = TokenBinary;
    token.subKind = static_cast<int>(blockLength);
    // Points into the caller's buffer, so the data is usable only as long as that memory is.
    token.binaryData = header + headerSize;
    position += headerSize + blockLength;
    return true;
}

void Lexer::ReportError(const char* format, ...)
{
    // Set before the quiet test, so silenced errors still show in ErrorSeen. Loading or unloading
    // a text does not clear it.
    errorSeen = true;
    if (flags & QuietErrors)
        return;
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    QEL::logLine("MESSAGE", message);
}
