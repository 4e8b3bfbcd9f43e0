/*
 * Turns effect source into one flat token list by walking each file's tokens in order, splitting
 * directive lines from ordinary text. Ordinary tokens gather in a pending run that goes through
 * the macro expander whenever a directive or the end of the file is reached. An include recurses
 * into the same walk with its own conditional stack and line mapping, while the macro table, the
 * file names and the output are shared. Order therefore matters: a definition affects the text
 * after it, including text in files included later. The first error throws.
 */
#include "platform/d3dx9/effect/preprocessor.h"

#include "platform/d3dx9/effect/condition_expression.h"
#include "platform/d3dx9/effect/tokenizer.h"

namespace d3dxfx {
namespace {

// The include handler's text for one file, given back when it is done with.
class OpenedInclude {
public:
    // Construct this straight after a successful Open. The destructor then gives the text back on
    // every exit, including a CompileError thrown from deep inside the nested file, which keeps
    // Open and Close paired.
    OpenedInclude(ID3DXInclude& handler, const void* data) : handler_(handler), data_(data) {}
    ~OpenedInclude() { handler_.Close(data_); }
    OpenedInclude(const OpenedInclude&) = delete;
    OpenedInclude& operator=(const OpenedInclude&) = delete;

private:
    ID3DXInclude& handler_;
    const void* data_;
};

// The text of a line's tokens from `first`, one space between them.
std::string spell(const std::vector<Token>& line, std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < line.size(); ++i) {
        if (i > first)
            text += ' ';
        text += line[i].text;
    }
    return text;
}

// The caller must have checked that the line holds a directive word, since line[1] is read for the
// error position. The result refers into `line` and lives no longer than it.
const Token& nameAfterDirective(const std::vector<Token>& line, const char* directive)
{
    if (line.size() < 3 || line[2].kind != TokenKind::Identifier)
        throw CompileError(line[1].where, std::string("#") + directive + " needs a macro name");
    return line[2];
}

} // namespace

Preprocessor::Preprocessor(FileNames& files, const D3DXMACRO* macros, ID3DXInclude* include)
    : files_(files), include_(include), macros_(files)
{
    // These definitions are in place before any source is read, so the first #ifdef of the root
    // file can already test them.
    for (const D3DXMACRO* macro = macros; macro != nullptr && macro->Name != nullptr; ++macro) {
        Macro defined;
        defined.body = tokenize(macro->Definition != nullptr ? macro->Definition : "1", 0);
        macros_.define(macro->Name, std::move(defined));
    }
}

std::vector<Token> Preprocessor::run(std::string_view source)
{
    std::vector<Token> out;
    // The root file is number 0 at depth 0, with no parent data to hand to the include handler.
    // Macros belong to the object and not to this state, so definitions made during one run are
    // still there in the next.
    FileState state{0, nullptr, 0, 0, 0, {}};
    processFile(source, state, out);
    return out;
}

void Preprocessor::processFile(std::string_view text, FileState& state, std::vector<Token>& out)
{
    std::vector<Token> tokens = tokenize(text, state.file);
    std::vector<Token> pending;
    // Expands the run gathered so far under the definitions in force at this point. The clear puts
    // the moved-from vector back into a known empty state before it is filled again.
    const auto flush = [&] {
        if (!pending.empty())
            macros_.expand(std::move(pending), out);
        pending.clear();
    };
    // Applies the current #line mapping. It runs once per token as the token is reached, because a
    // later #line changes the mapping for what follows but not for what came before.
    const auto report = [&state](Token& token) {
        token.where.line = static_cast<std::uint32_t>(token.where.line + state.lineShift);
        token.where.file = state.reportedFile;
    };
    for (std::size_t i = 0; i < tokens.size();) {
        std::size_t end = i + 1;
        // A '#' elsewhere on a line is an ordinary token. A directive takes everything up to the
        // next token that starts a line.
        if (tokens[i].is("#") && tokens[i].lineStart) {
            while (end < tokens.size() && !tokens[end].lineStart)
                ++end;
            std::vector<Token> line(std::make_move_iterator(tokens.begin() + i),
                                    std::make_move_iterator(tokens.begin() + end));
            for (Token& token : line)
                report(token);
            // The text before the directive must be expanded first: a following #undef or #define
            // would otherwise change its meaning, and an #include would put its tokens into `out`
            // ahead of it.
            flush();
            directive(line, state, out);
        } else if (active(state)) {
            report(tokens[i]);
            pending.push_back(std::move(tokens[i]));
        }
        i = end;
    }
    flush();
    // The stack belongs to this file alone, so an #if has to be closed in the file that opened it.
    // The error points at the innermost one left open.
    if (!state.conditionals.empty())
        throw CompileError(state.conditionals.back().where, "#if without #endif");
}

void Preprocessor::directive(std::vector<Token>& line, FileState& state, std::vector<Token>& out)
{
    if (line.size() == 1)
        return; // The null directive.
    const Token& name = line[1];
    const std::string& word = name.text;
    std::vector<Conditional>& conditionals = state.conditionals;
    // Taken before the stack changes. For #if it tells whether the surrounding text is kept; for
    // the directives after the conditionals it decides whether they have any effect.
    const bool enclosingActive = active(state);
    if (word == "if" || word == "ifdef" || word == "ifndef") {
        bool value = false;
        // In skipped text the condition is not evaluated, so a malformed expression there raises
        // no error. The entry is still pushed, so that the matching #endif has something to pop.
        if (enclosingActive) {
            if (word == "if")
                value = condition(std::vector<Token>(line.begin() + 2, line.end()), name.where);
            else
                value = macros_.isDefined(nameAfterDirective(line, word.c_str()).text) == (word == "ifdef");
        }
        conditionals.push_back({name.where, enclosingActive, value, false, enclosingActive && value});
        return;
    }
    if (word == "elif" || word == "else" || word == "endif") {
        if (conditionals.empty())
            throw CompileError(name.where, "#" + word + " without #if");
        Conditional& current = conditionals.back();
        if (word == "endif") {
            conditionals.pop_back();
            return;
        }
        if (current.elseSeen)
            throw CompileError(name.where, "#" + word + " after #else");
        // A branch can be chosen only if no earlier one was. With #if 0, #elif 1, #elif 1, #else,
        // the first #elif sets `taken`; the second is then false without being evaluated, and so
        // is the #else.
        bool value = !current.taken;
        if (word == "elif" && value && current.parentActive)
            value = condition(std::vector<Token>(line.begin() + 2, line.end()), name.where);
        current.elseSeen = word == "else";
        current.active = current.parentActive && value;
        current.taken = current.taken || value;
        return;
    }
    // Skipped text ends here, so an #error, an #include or an unknown directive in a disabled
    // branch does nothing.
    if (!enclosingActive)
        return;
    if (word == "define") {
        defineMacro(line);
    } else if (word == "undef") {
        macros_.undefine(nameAfterDirective(line, "undef").text);
    } else if (word == "include") {
        include(line, state, out);
    } else if (word == "error") {
        throw CompileError(line[0].where, "#error " + spell(line, 2));
    } else if (word == "line") {
        setLine(std::vector<Token>(line.begin() + 2, line.end()), name.where, state);
    } else if (word != "pragma") {
        throw CompileError(name.where, "unknown directive '#" + word + "'");
    }
}

bool Preprocessor::condition(std::vector<Token> line, const SourceLocation& where)
{
    // `defined NAME` and `defined(NAME)` first, so that the name is not expanded.
    std::vector<Token> resolved;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i].kind != TokenKind::Identifier || line[i].text != "defined") {
            resolved.push_back(std::move(line[i]));
            continue;
        }
        const bool parenthesised = i + 1 < line.size() && line[i + 1].is("(");
        // For `defined(X)` at i = 0 the name is at 2 and the closing parenthesis at 3; i ends on 3
        // and the loop steps past it. Without parentheses the name is at 1 and i ends there.
        const std::size_t nameAt = i + (parenthesised ? 2 : 1);
        if (nameAt >= line.size() || line[nameAt].kind != TokenKind::Identifier ||
            (parenthesised && (nameAt + 1 >= line.size() || !line[nameAt + 1].is(")"))))
            throw CompileError(line[i].where, "'defined' needs a macro name");
        const bool defined = macros_.isDefined(line[nameAt].text);
        resolved.push_back(Token{TokenKind::Number, defined ? "1" : "0", line[i].where, false, {}});
        i = nameAt + (parenthesised ? 1 : 0);
    }
    std::vector<Token> expanded;
    macros_.expand(std::move(resolved), expanded);
    return evaluateCondition(expanded, where) != 0;
}

void Preprocessor::defineMacro(const std::vector<Token>& line)
{
    const Token& name = nameAfterDirective(line, "define");
    // The word is an operator in #if expressions, where it is resolved before macros are expanded.
    if (name.text == "defined")
        throw CompileError(name.where, "'defined' cannot be a macro name");
    Macro macro;
    // Tokens 0 to 2 are '#', `define` and the name. In `#define F(x) x` the parenthesis sits one
    // column after F and opens parameters; in `#define F (x)` it sits two columns after, so `(x)`
    // is the body.
    std::size_t at = 3;
    // A '(' right after the name, with no space, opens the parameter list.
    if (at < line.size() && line[at].is("(") && line[at].where.line == name.where.line &&
        line[at].where.column == name.where.column + name.text.size()) {
        macro.functionLike = true;
        ++at;
        while (at < line.size() && !line[at].is(")")) {
            if (line[at].kind != TokenKind::Identifier)
                throw CompileError(line[at].where, "macro parameter name expected");
            macro.parameters.push_back(line[at].text);
            ++at;
            if (at < line.size() && line[at].is(","))
                ++at;
            else if (at < line.size() && !line[at].is(")"))
                throw CompileError(line[at].where, "',' or ')' expected in macro parameters");
        }
        if (at >= line.size())
            throw CompileError(name.where, "unterminated macro parameter list");
        ++at;
    }
    // Whatever remains is the body, stored unexpanded; it may be empty. Expansion happens at the
    // point of use, with the definitions known there.
    macro.body.assign(line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
    macros_.define(name.text, std::move(macro));
}

void Preprocessor::include(const std::vector<Token>& line, FileState& state, std::vector<Token>& out)
{
    std::string name;
    D3DXINCLUDE_TYPE type = D3DXINC_LOCAL;
    if (line.size() == 3 && line[2].kind == TokenKind::String) {
        // The token's text includes its quotes, which are cut off here.
        name = line[2].text.substr(1, line[2].text.size() - 2);
    } else if (line.size() >= 4 && line[2].is("<") && line.back().is(">")) {
        type = D3DXINC_SYSTEM;
        // The name is rebuilt by joining the tokens between the angle brackets without spaces, so
        // `<lib/a.fxh>` comes back as `lib/a.fxh`.
        for (std::size_t i = 3; i + 1 < line.size(); ++i)
            name += line[i].text;
    } else {
        throw CompileError(line[1].where, "#include expects \"file\" or <file>");
    }
    // Tested before the handler is called, so a file that includes itself stops with an error and
    // nothing extra is left open. The root is at depth 0, so files at depth 32 can be read but
    // cannot include further.
    if (state.depth >= maxIncludeDepth)
        throw CompileError(line[0].where, "includes nested deeper than " + std::to_string(maxIncludeDepth) +
                                              " at '" + name + "'");
    const void* data = nullptr;
    UINT bytes = 0;
    if (include_ == nullptr || FAILED(include_->Open(type, name.c_str(), state.data, &data, &bytes)))
        throw CompileError(line[0].where, "cannot open include file '" + name + "'");
    // Stays alive until the nested file is fully processed, since the text and the parent pointer
    // given to deeper Open calls both refer to `data`. Tokens own their text, so the output
    // outlives the Close.
    const OpenedInclude opened(*include_, data);
    // A null pointer with zero bytes passes as an empty file.
    if (data == nullptr && bytes > 0)
        throw CompileError(line[0].where, "include file '" + name + "' has no data");
    const std::uint32_t file = files_.add(name);
    FileState nested{file, data, state.depth + 1, 0, file, {}};
    processFile(std::string_view(static_cast<const char*>(data), bytes), nested, out);
}

void Preprocessor::setLine(std::vector<Token> line, const SourceLocation& where, FileState& state)
{
    std::vector<Token> expanded;
    macros_.expand(std::move(line), expanded);
    if (expanded.empty() || expanded.size() > 2 || expanded[0].kind != TokenKind::Number ||
        (expanded.size() == 2 && expanded[1].kind != TokenKind::String))
        throw CompileError(where, "#line expects a line number and an optional file name");
    const unsigned long next = std::strtoul(expanded[0].text.c_str(), nullptr, 10);
    // The line after the directive gets the number given.
    state.lineShift += static_cast<std::int64_t>(next) - static_cast<std::int64_t>(where.line) - 1;
    if (expanded.size() == 2)
        state.reportedFile = files_.add(expanded[1].text.substr(1, expanded[1].text.size() - 2));
}

} // namespace d3dxfx
