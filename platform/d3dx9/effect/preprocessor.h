#pragma once

// The C preprocessor of effect source: conditionals, macros from the caller's list and from
// #define, #include through the caller's include handler (balanced, nested Open/Close pairs, at
// most 32 deep), #error, #line, #pragma (accepted and dropped: no pragma changes what this
// compiler does).

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "platform/d3dx9/effect/macro_expander.h"

#include <string_view>

namespace d3dxfx {

class Preprocessor {
public:
    static constexpr int maxIncludeDepth = 32;

    // Macros from a list ending with a null name; a null definition means "1".
    Preprocessor(FileNames& files, const D3DXMACRO* macros, ID3DXInclude* include);

    // The tokens of the source after preprocessing; a CompileError on the first error.
    std::vector<Token> run(std::string_view source);

private:
    struct Conditional {
        SourceLocation where;
        // The enclosing text is kept; a branch has been taken; #else has been seen.
        bool parentActive;
        bool taken;
        bool elseSeen;
        bool active;
    };
    struct FileState {
        std::uint32_t file;
        const void* data;
        int depth;
        // #line: the line numbers and file name reported from here on.
        std::int64_t lineShift = 0;
        std::uint32_t reportedFile;
        std::vector<Conditional> conditionals;
    };

    void processFile(std::string_view text, FileState& state, std::vector<Token>& out);
    void directive(std::vector<Token>& line, FileState& state, std::vector<Token>& out);
    void include(const std::vector<Token>& line, FileState& state, std::vector<Token>& out);
    void defineMacro(const std::vector<Token>& line);
    bool condition(std::vector<Token> line, const SourceLocation& where);
    void setLine(std::vector<Token> line, const SourceLocation& where, FileState& state);
    bool active(const FileState& state) const
    {
        return state.conditionals.empty() || state.conditionals.back().active;
    }

    FileNames& files_;
    ID3DXInclude* include_;
    MacroExpander macros_;
};

} // namespace d3dxfx
