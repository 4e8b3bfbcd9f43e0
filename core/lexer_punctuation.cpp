/*
 * Finds the longest punctuation at a text position by following a chain of entries that share its
 * first byte. The constructor links the chains through table positions, with -1 as the end, and
 * match walks one of them. No text is stored in the index, so match must be given the table the
 * index was built from.
 */
#include "core/lexer_punctuation.h"

#include <cstring>

namespace {

const LexerPunctuation defaultTable[] = {
    {".", 1}, {",", 2}, {";", 3}, {":", 4}, {"?", 5}, {"(", 6}, {")", 7}, {"{", 8}, {"}", 9},
    {"[", 10}, {"]", 11}, {"\\", 12}, {"->", 13}, {"+", 14}, {"=", 15}, {"*", 16}, {"-", 17},
    {"/", 18}, {">", 19}, {"<", 20}, {"|", 21}, {"&", 22}, {"!", 23}, {"~", 24}, {nullptr, 0},
};

unsigned char firstByte(const LexerPunctuation& entry)
{
    return static_cast<unsigned char>(entry.text[0]);
}

} // namespace

const LexerPunctuation* defaultLexerPunctuation()
{
    return defaultTable;
}

LexerPunctuationIndex::LexerPunctuationIndex(const LexerPunctuation* table)
{
    firstByChar_.fill(-1);
    for (int entry = 0; table[entry].text != nullptr; ++entry) {
        // Must come before the walk, because link may point into this vector and growth could move
        // its elements.
        nextInChain_.push_back(-1);
        const std::size_t length = std::strlen(table[entry].text);
        // Walk to the link that points at the first strictly shorter entry (or ends the chain).
        int* link = &firstByChar_[firstByte(table[entry])];
        // Going past equal lengths keeps them in table order. In the default table "-" (entry 16)
        // lands behind "->" (entry 12).
        while (*link != -1 && std::strlen(table[*link].text) >= length)
            link = &nextInChain_[static_cast<std::size_t>(*link)];
        // The new entry takes over the rest of the chain before the link is redirected; in the
        // other order the rest would be lost.
        nextInChain_.back() = *link;
        *link = entry;
    }
}

const LexerPunctuationIndex& LexerPunctuationIndex::forDefaultTable()
{
    // Built on the first call, so it is ready even for a lexer made during static initialization.
    static const LexerPunctuationIndex index(defaultTable);
    return index;
}

int LexerPunctuationIndex::match(const LexerPunctuation* table, const char* at, const char* end) const
{
    const auto available = static_cast<std::size_t>(end - at);
    for (int entry = firstByChar_[static_cast<unsigned char>(*at)]; entry != -1;
         entry = nextInChain_[static_cast<std::size_t>(entry)]) {
        const char* text = table[entry].text;
        const std::size_t length = std::strlen(text);
        // The length test comes first to keep memcmp inside the buffer: with only "-" left, "->"
        // is passed over and "-" matches.
        if (length <= available && std::memcmp(at, text, length) == 0)
            return entry;
    }
    return -1;
}
