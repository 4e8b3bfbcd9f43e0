#pragma once

// The token stream of a shader function as the runtime reads it: a version token naming the
// shader kind and model, comment blocks, and the end token. Shaders of this runtime execute
// nothing, so a function holds no instructions: one comment block tagged "NAME" carries the
// name of the function it was compiled from, and other tools keep their own tagged blocks
// (the effect compiler's constant table) beside it.

#include "platform/win32/win_types.h"

#include <optional>
#include <string>
#include <vector>

namespace d3d9rt {

enum class ShaderKind { Vertex, Pixel };

inline constexpr DWORD shaderEndToken = 0x0000FFFF;
inline constexpr DWORD shaderCommentOpcode = 0xFFFE;
inline constexpr DWORD shaderNameTag = 0x454D414E; // "NAME"
// Longest function the runtime reads, in tokens: a bound on the walk to the end token.
inline constexpr std::size_t shaderMaxTokens = 1u << 20;

constexpr DWORD shaderVersionToken(ShaderKind kind, DWORD major, DWORD minor)
{
    return (kind == ShaderKind::Vertex ? 0xFFFE0000u : 0xFFFF0000u) | major << 8 | minor;
}

// The comment token that opens a block of `tokens` tokens.
constexpr DWORD shaderCommentToken(std::size_t tokens)
{
    return shaderCommentOpcode | static_cast<DWORD>(tokens) << 16;
}

struct ShaderFunction {
    ShaderKind kind = ShaderKind::Vertex;
    DWORD version = 0;
    std::string name;
    // "vs_3_0", "ps_2_0", ...
    std::string profile;
    // Tokens from the version token to the end token, both included.
    std::size_t tokenCount = 0;
};

// The function that the tokens start; nothing when they are not one of this kind with a name.
std::optional<ShaderFunction> readShaderFunction(const DWORD* tokens, ShaderKind kind);

// The contents of the first comment block with this tag, after the tag; nothing when none.
// The tokens are those of a function that readShaderFunction accepted.
std::optional<std::vector<DWORD>> shaderCommentBlock(const DWORD* tokens, DWORD tag);

// Longest comment block, in tokens after its comment token.
inline constexpr std::size_t shaderMaxCommentTokens = 0x7FFF;

// A function of this kind and model with a name block and the extra tagged blocks given
// (each one starting with its tag); empty when a block is longer than a comment can be.
std::vector<DWORD> makeShaderFunction(ShaderKind kind, DWORD major, DWORD minor, const std::string& name,
                                      const std::vector<std::vector<DWORD>>& blocks = {});

} // namespace d3d9rt
