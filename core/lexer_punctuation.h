#pragma once

// Punctuation tables of the script lexer and the index that finds an entry by its first byte.

#include <array>
#include <vector>

// One entry of a punctuation table. A table ends with an entry whose text is null; every text
// begins with a byte below 0x80.
struct LexerPunctuation {
    const char* text;
    int id;
};

// The table a lexer uses unless it is given another: . , ; : ? ( ) { } [ ] \ -> + = * - / > < | & ! ~
// with the ids 1 to 24 in that order.
const LexerPunctuation* defaultLexerPunctuation();

// Chains of table entries by first byte, each chain ordered longest text first (entries of equal
// length in table order), so that "->" is tried before "-".
class LexerPunctuationIndex {
public:
    explicit LexerPunctuationIndex(const LexerPunctuation* table);

    // The index of the default table, built once and shared by every lexer that uses it.
    static const LexerPunctuationIndex& forDefaultTable();

    // The table entry whose whole text stands at `at` (reading no further than `end`), or -1.
    int match(const LexerPunctuation* table, const char* at, const char* end) const;

private:
    std::array<int, 256> firstByChar_;
    std::vector<int> nextInChain_;
};
