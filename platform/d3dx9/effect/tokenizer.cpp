/*
 * Turns one file's text into tokens in a single pass from left to right. Scanner::run alternates
 * between skipBlanks, which moves to the next token, and scanOne, which moves past it and names
 * its kind; the text between the two positions becomes the token. The helpers share the position,
 * line number and line start, so a line end has to go through newLine for later locations to be
 * right. Token text is a copy, quotes included.
 */
#include "platform/d3dx9/effect/tokenizer.h"

#include <array>
#include <cstring>

namespace d3dxfx {
namespace {

// Longest punctuators first, so that the first match is the longest one.
constexpr std::array<const char*, 24> multiCharPunctuators = {
    "<<=", ">>=", "...", "##", "->", "++", "--", "<<", ">>", "<=", ">=", "==",
    "!=",  "&&",  "||",  "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "::"};
constexpr std::string_view singleCharPunctuators = "{}[]()<>;:,.?~!+-*/%^&|=#";

bool isIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isIdentifierByte(char c)
{
    return isIdentifierStart(c) || isDigit(c);
}

class Scanner {
public:
    Scanner(std::string_view text, std::uint32_t file) : text_(text), file_(file) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        bool lineStart = true;
        while (true) {
            // skipBlanks stands on the left because it has to run each time; the other way round,
            // the short circuit would leave the blanks before the first token unskipped. The flag
            // starts true, so the file's first token counts as a line start.
            lineStart = skipBlanks() || lineStart;
            if (at_ >= text_.size())
                return tokens;
            Token token;
            token.where = {file_, line_, column()};
            token.lineStart = lineStart;
            lineStart = false;
            const std::size_t start = at_;
            token.kind = scanOne(token.where);
            token.text.assign(text_.substr(start, at_ - start));
            tokens.push_back(std::move(token));
        }
    }

private:
    std::uint32_t column() const { return static_cast<std::uint32_t>(at_ - lineBegin_ + 1); }
    char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    void newLine(std::size_t next)
    {
        ++line_;
        at_ = next;
        lineBegin_ = next;
    }

    // Skips blanks, comments and escaped line ends; true when it passed a line end.
    bool skipBlanks()
    {
        bool passedLine = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                newLine(at_ + 1);
                passedLine = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at_;
            } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
                // Two bytes for a backslash and LF, three with a CR between. The line number grows
                // but passedLine is left alone, so a directive continued this way still has one
                // line start.
                newLine(at_ + (peek(1) == '\n' ? 2 : 3));
            } else if (c == '/' && peek(1) == '/') {
                // Stops before the line end, so the loop handles it as usual and the next token
                // becomes a line start.
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else if (c == '/' && peek(1) == '*') {
                skipBlockComment();
            } else {
                break;
            }
        }
        return passedLine;
    }

    void skipBlockComment()
    {
        const SourceLocation opened{file_, line_, column()};
        // Both opening bytes are passed first, so that their star cannot also serve as the closing
        // one when a slash follows.
        at_ += 2;
        while (at_ < text_.size()) {
            if (text_[at_] == '*' && peek(1) == '/') {
                at_ += 2;
                return;
            }
            if (text_[at_] == '\n')
                newLine(at_ + 1);
            else
                ++at_;
        }
        throw CompileError(opened, "unterminated comment");
    }

    TokenKind scanOne(const SourceLocation& where)
    {
        const char c = text_[at_];
        if (isIdentifierStart(c)) {
            while (at_ < text_.size() && isIdentifierByte(text_[at_]))
                ++at_;
            return TokenKind::Identifier;
        }
        // A dot starts a number only before a digit: .5 is one token, while a lone dot falls
        // through to the punctuators.
        if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
            scanNumber();
            return TokenKind::Number;
        }
        if (c == '"' || c == '\'') {
            scanQuoted(c, where);
            return c == '"' ? TokenKind::String : TokenKind::Char;
        }
        for (const char* punctuator : multiCharPunctuators) {
            if (text_.substr(at_).starts_with(punctuator)) {
                at_ += std::strlen(punctuator);
                return TokenKind::Punctuator;
            }
        }
        ++at_;
        return singleCharPunctuators.find(c) != std::string_view::npos ? TokenKind::Punctuator : TokenKind::Other;
    }

    // A preprocessing number: digits, letters, dots and signed exponents.
    void scanNumber()
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // A sign belongs to the number only directly after e or E: 1e+5 is one token, 1+5 is
            // three. Hexadecimal digits are no exception, so 0xE+1 is one token too.
            if ((c == 'e' || c == 'E') && (peek(1) == '+' || peek(1) == '-'))
                at_ += 2;
            else if (isIdentifierByte(c) || c == '.')
                ++at_;
            else
                break;
        }
    }

    void scanQuoted(char quote, const SourceLocation& where)
    {
        ++at_;
        // A backslash takes the next byte with it, so an escaped quote does not close the literal.
        // Before a line end it takes only itself, so the loop stops there and the literal is
        // reported as unterminated.
        while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n')
            at_ += (text_[at_] == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] != '\n') ? 2 : 1;
        if (at_ >= text_.size() || text_[at_] != quote)
            throw CompileError(where, quote == '"' ? "unterminated string" : "unterminated character constant");
        ++at_;
    }

    std::string_view text_;
    std::uint32_t file_;
    std::size_t at_ = 0;
    std::size_t lineBegin_ = 0;
    std::uint32_t line_ = 1;
};

} // namespace

std::vector<Token> tokenize(std::string_view text, std::uint32_t file)
{
    return Scanner(text, file).run();
}

} // namespace d3dxfx
