#pragma once

// The punctuation of the lexer's default table that effect headers and parameter values use.

#include "core/lexer_token.h"

namespace Punctuation {

inline constexpr int comma = 2;
inline constexpr int semicolon = 3;
inline constexpr int openParen = 6;
inline constexpr int closeParen = 7;
inline constexpr int openBrace = 8;
inline constexpr int closeBrace = 9;

inline bool is(const LexerToken& token, int id)
{
    return token.kind == TokenPunctuation && token.subKind == id;
}

} // namespace Punctuation
