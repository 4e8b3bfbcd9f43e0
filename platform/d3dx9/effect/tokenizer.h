#pragma once

// Splits effect source into tokens: identifiers, numbers, strings, character literals and C
// punctuators, skipping white space, comments and escaped line ends. A byte that starts none of
// these is a token of its own (kind Other) that the parser refuses.

#include "platform/d3dx9/effect/token.h"

#include <string_view>

namespace d3dxfx {

// The tokens of one file; an unterminated comment, string or character literal is a
// CompileError.
std::vector<Token> tokenize(std::string_view text, std::uint32_t file);

} // namespace d3dxfx
