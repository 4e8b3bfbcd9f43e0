#pragma once

// The macros of a compilation and their expansion: object- and function-like macros, `#` and
// `##`, `__LINE__` and `__FILE__`. Each token remembers the macros it came out of (its hide set),
// so that a macro never expands inside its own expansion however it is reached.

#include "platform/d3dx9/effect/token.h"

#include <string_view>
#include <unordered_map>

namespace d3dxfx {

struct Macro {
    bool functionLike = false;
    std::vector<std::string> parameters;
    std::vector<Token> body;
};

class MacroExpander {
public:
    explicit MacroExpander(const FileNames& files) : files_(files) {}

    // Defines or redefines a macro.
    void define(const std::string& name, Macro macro);
    void undefine(const std::string& name) { macros_.erase(name); }
    bool isDefined(const std::string& name) const { return macros_.count(name) != 0; }

    // The tokens with every macro expanded, appended to out. A function-like macro's arguments
    // must close within the tokens; out may hold at most 262144 tokens, against
    // macros that grow without end.
    void expand(std::vector<Token> tokens, std::vector<Token>& out);

private:
    struct Entry {
        Macro macro;
        std::uint32_t id;
    };
    using Arguments = std::vector<std::vector<Token>>;

    // The arguments of the call whose '(' is on top of the stack (the stack holds the tokens
    // still to read, last first); the closing ')' is left in closing.
    Arguments readArguments(std::vector<Token>& stack, const Token& name, Token& closing);
    // The body with parameters replaced, stringized and pasted, each token given the hide set
    // and the place of the call.
    std::vector<Token> substitute(const Entry& entry, const Arguments& arguments, const std::vector<std::uint32_t>& hideSet,
                                  const SourceLocation& where);
    int parameterIndex(const Macro& macro, const Token& token) const;
    Token paste(const Token& left, const Token& right) const;
    // __LINE__ and __FILE__ at the place of this token; false when it is neither.
    bool expandBuiltin(const Token& token, std::vector<Token>& out) const;

    const FileNames& files_;
    std::unordered_map<std::string, Entry> macros_;
    std::uint32_t nextId_ = 0;
    int depth_ = 0;
};

} // namespace d3dxfx
