/*
 * Reads and builds shader token streams that consist of a version, tagged comment blocks and an
 * end token. walkComments steps from block to block and calls a visitor; readShaderFunction uses
 * it to find the name and the length, and shaderCommentBlock to copy one block. makeShaderFunction
 * writes the same layout.
 */
#include "platform/d3d9/shader_function.h"

#include <cstring>

namespace d3d9rt {
namespace {

constexpr DWORD commentLength(DWORD token)
{
    // Fifteen bits hold the length, which is where shaderMaxCommentTokens comes from.
    return (token >> 16) & 0x7FFF;
}

constexpr bool isComment(DWORD token)
{
    return (token & 0xFFFF) == shaderCommentOpcode;
}

// Calls visit(tag, first token after the tag, tokens after the tag) for each comment block;
// false when the stream is not comments up to an end token within the bound.
template <class Visit>
bool walkComments(const DWORD* tokens, Visit visit)
{
    std::size_t at = 1;
    while (at < shaderMaxTokens) {
        const DWORD token = tokens[at];
        if (token == shaderEndToken)
            return true;
        if (!isComment(token))
            return false;
        const DWORD length = commentLength(token);
        // The length includes the tag, so a block of length 0 has none to visit and is stepped
        // over.
        if (length > 0)
            visit(tokens[at + 1], tokens + at + 2, length - 1);
        at += 1 + length;
    }
    return false;
}

} // namespace

std::optional<ShaderFunction> readShaderFunction(const DWORD* tokens, ShaderKind kind)
{
    if (tokens == nullptr)
        return std::nullopt;
    const DWORD version = tokens[0];
    // The upper half must match the kind, the major version be 1 to 3 and the minor 0 or 1:
    // 0xFFFE0300 is vs_3_0.
    if ((version & 0xFFFF0000u) != shaderVersionToken(kind, 0, 0) || (version >> 8 & 0xFF) < 1 ||
        (version >> 8 & 0xFF) > 3 || (version & 0xFF) > 1)
        return std::nullopt;
    ShaderFunction function;
    function.kind = kind;
    function.version = version;
    bool named = false;
    std::size_t count = 1;
    const bool complete = walkComments(tokens, [&](DWORD tag, const DWORD* body, DWORD length) {
        if (tag == shaderNameTag && !named) {
            const char* text = reinterpret_cast<const char*>(body);
            // The name ends at its first zero byte or, without one, at the end of the block.
            function.name.assign(text, strnlen(text, std::size_t{length} * sizeof(DWORD)));
            named = true;
        }
        // One for the comment token, one for the tag, then the body. For the name "main" the body
        // is 2 tokens, so the count goes from 1 to 5, and the end token makes it 6.
        count += 2 + length;
    });
    if (!complete || !named || function.name.empty())
        return std::nullopt;
    function.tokenCount = count + 1;
    function.profile = std::string(kind == ShaderKind::Vertex ? "vs_" : "ps_") + std::to_string(version >> 8 & 0xFF) +
                       "_" + std::to_string(version & 0xFF);
    return function;
}

std::optional<std::vector<DWORD>> shaderCommentBlock(const DWORD* tokens, DWORD tag)
{
    std::optional<std::vector<DWORD>> found;
    walkComments(tokens, [&](DWORD blockTag, const DWORD* body, DWORD length) {
        // The walk cannot be stopped early, so later blocks with the same tag are passed over
        // here.
        if (blockTag == tag && !found)
            found.emplace(body, body + length);
    });
    return found;
}

std::vector<DWORD> makeShaderFunction(ShaderKind kind, DWORD major, DWORD minor, const std::string& name,
                                      const std::vector<std::vector<DWORD>>& blocks)
{
    // Rounded so that at least one zero byte follows the name: 3 characters take one token after
    // the tag, 4 take two.
    std::vector<DWORD> nameBlock(1 + (name.size() + sizeof(DWORD)) / sizeof(DWORD));
    nameBlock[0] = shaderNameTag;
    std::memcpy(nameBlock.data() + 1, name.data(), name.size());
    std::vector<const std::vector<DWORD>*> every{&nameBlock};
    for (const std::vector<DWORD>& block : blocks)
        every.push_back(&block);
    std::vector<DWORD> tokens{shaderVersionToken(kind, major, minor)};
    for (const std::vector<DWORD>* block : every) {
        if (block->size() > shaderMaxCommentTokens)
            return {};
        tokens.push_back(shaderCommentToken(block->size()));
        tokens.insert(tokens.end(), block->begin(), block->end());
    }
    tokens.push_back(shaderEndToken);
    return tokens;
}

} // namespace d3d9rt
