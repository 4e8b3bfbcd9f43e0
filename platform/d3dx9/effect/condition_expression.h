#pragma once

// The integer expression of #if and #elif, after `defined` and macro expansion: every C operator
// with C precedence, `?:`, decimal, octal and hexadecimal numbers. A name left over is 0, except
// `true` (1) and `false` (0), the effect language's truth values that macro definitions use.

#include "platform/d3dx9/effect/token.h"

namespace d3dxfx {

// The value of the expression; a malformed expression or a division by zero is a CompileError
// at `where` or at the offending token.
std::int64_t evaluateCondition(const std::vector<Token>& tokens, const SourceLocation& where);

} // namespace d3dxfx
