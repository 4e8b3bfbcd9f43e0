/*
 * Expands macros by rescanning: expand() takes tokens off a stack, and a macro's replacement goes
 * back on that stack to be read again with whatever follows it. readArguments() takes a call's
 * arguments off the same stack, and substitute() builds the replacement, calling expand() again
 * for arguments that are neither stringized nor pasted. Hide sets of macro ids travel with the
 * tokens and stop a macro from expanding inside itself.
 */
#include "platform/d3dx9/effect/macro_expander.h"

#include "platform/d3dx9/effect/tokenizer.h"

#include <algorithm>

namespace d3dxfx {
namespace {

// Bounds that keep hostile source from running out of stack or memory.
constexpr int maxArgumentNesting = 256;
// Hide sets stop recursion but not growth: if each macro names the one before it twice, 18 levels
// already give 2^18 = 262144 tokens.
constexpr std::size_t maxTokens = std::size_t{1} << 18;

// Hide sets are kept sorted, which this binary search and the set operations below rely on. They
// start empty or with one id and grow only through unite().
bool hides(const std::vector<std::uint32_t>& hideSet, std::uint32_t id)
{
    return std::binary_search(hideSet.begin(), hideSet.end(), id);
}

std::vector<std::uint32_t> unite(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::vector<std::uint32_t> out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

std::vector<std::uint32_t> intersect(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::vector<std::uint32_t> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// The string literal of an argument's spelling, with single spaces between its tokens.
Token stringize(const std::vector<Token>& argument, const SourceLocation& where)
{
    std::string text = "\"";
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (i > 0)
            text += ' ';
        for (const char c : argument[i].text) {
            // Quotes and backslashes are escaped so the result stays one literal: the argument "a"
            // becomes "\"a\"".
            if ((c == '"' || c == '\\') && argument[i].kind != TokenKind::Identifier)
                text += '\\';
            text += c;
        }
    }
    text += '"';
    return Token{TokenKind::String, text, where, false, {}};
}

} // namespace

void MacroExpander::define(const std::string& name, Macro macro)
{
    const auto found = macros_.find(name);
    // A redefinition keeps the id, so tokens that already hide this name still hide it. After
    // undefine() the name gets a fresh id.
    const std::uint32_t id = found != macros_.end() ? found->second.id : nextId_++;
    macros_[name] = Entry{std::move(macro), id};
}

int MacroExpander::parameterIndex(const Macro& macro, const Token& token) const
{
    // An object-like macro has no parameters, so -1 here also makes its body tokens plain text to
    // substitute().
    if (!macro.functionLike || token.kind != TokenKind::Identifier)
        return -1;
    const auto found = std::find(macro.parameters.begin(), macro.parameters.end(), token.text);
    return found == macro.parameters.end() ? -1 : static_cast<int>(found - macro.parameters.begin());
}

bool MacroExpander::expandBuiltin(const Token& token, std::vector<Token>& out) const
{
    // This is reached only when no macro of the name is defined, so a user's definition wins.
    if (token.text == "__LINE__")
        out.push_back(Token{TokenKind::Number, std::to_string(token.where.line), token.where, false, {}});
    else if (token.text == "__FILE__")
        out.push_back(stringize({Token{TokenKind::Other, files_.name(token.where.file), token.where, false, {}}},
                                token.where));
    else
        return false;
    return true;
}

void MacroExpander::expand(std::vector<Token> tokens, std::vector<Token>& out)
{
    // Each argument expanded within an argument adds a level of C++ recursion through
    // substitute(), so depth is bounded apart from token count.
    if (++depth_ > maxArgumentNesting)
        throw CompileError(tokens.empty() ? SourceLocation{} : tokens.front().where, "macro arguments nested too deeply");
    // The tokens still to read, the next one last.
    std::vector<Token> stack(std::make_move_iterator(tokens.rbegin()), std::make_move_iterator(tokens.rend()));
    while (!stack.empty()) {
        Token token = std::move(stack.back());
        stack.pop_back();
        if (out.size() >= maxTokens)
            throw CompileError(token.where, "the source expands to more than " + std::to_string(maxTokens) + " tokens");
        if (token.kind != TokenKind::Identifier) {
            out.push_back(std::move(token));
            continue;
        }
        const auto found = macros_.find(token.text);
        if (found == macros_.end()) {
            if (!expandBuiltin(token, out))
                out.push_back(std::move(token));
            continue;
        }
        const Entry& entry = found->second;
        // A function-like name without a following '(' is an ordinary token. The '(' may come from
        // the text after an earlier replacement, since both lie on the same stack.
        if (hides(token.hideSet, entry.id) ||
            (entry.macro.functionLike && (stack.empty() || !stack.back().is("(")))) {
            out.push_back(std::move(token));
            continue;
        }
        std::vector<Token> replacement;
        if (entry.macro.functionLike) {
            Token closing;
            const Arguments arguments = readArguments(stack, token, closing);
            // A call can begin inside one expansion and close outside it. Only macros hidden at
            // both the name and the ')' stay hidden, plus this macro itself.
            replacement = substitute(entry, arguments, unite(intersect(token.hideSet, closing.hideSet), {entry.id}),
                                     token.where);
        } else {
            replacement = substitute(entry, {}, unite(token.hideSet, {entry.id}), token.where);
        }
        // The size is checked before the insertion, so the stack never grows past the limit here.
        if (stack.size() + replacement.size() > maxTokens)
            throw CompileError(token.where, "expansion of macro '" + token.text + "' is too large");
        stack.insert(stack.end(), std::make_move_iterator(replacement.rbegin()),
                     std::make_move_iterator(replacement.rend()));
    }
    --depth_;
}

MacroExpander::Arguments MacroExpander::readArguments(std::vector<Token>& stack, const Token& name, Token& closing)
{
    const Macro& macro = macros_.at(name.text).macro;
    stack.pop_back(); // '('
    // There is one argument from the start, and each comma at nesting 0 opens another: F(a, (b,
    // c)) gives `a` and `( b , c )`.
    Arguments arguments(1);
    int nesting = 0;
    while (true) {
        if (stack.empty())
            throw CompileError(name.where, "unterminated argument list of macro '" + name.text + "'");
        Token token = std::move(stack.back());
        stack.pop_back();
        if (token.is(")") && nesting == 0) {
            closing = std::move(token);
            break;
        }
        if (token.is(",") && nesting == 0) {
            arguments.emplace_back();
            continue;
        }
        if (token.is("("))
            ++nesting;
        else if (token.is(")"))
            --nesting;
        arguments.back().push_back(std::move(token));
    }
    // F() reads as one empty argument. That is right for a macro with one parameter, but one
    // without parameters must see none.
    if (macro.parameters.empty() && arguments.size() == 1 && arguments[0].empty())
        arguments.clear();
    if (arguments.size() != macro.parameters.size())
        throw CompileError(name.where, "macro '" + name.text + "' takes " + std::to_string(macro.parameters.size()) +
                                           " arguments, not " + std::to_string(arguments.size()));
    return arguments;
}

Token MacroExpander::paste(const Token& left, const Token& right) const
{
    const std::string text = left.text + right.text;
    std::vector<Token> pasted;
    // Any tokenizer error is turned into an empty list, so both a bad spelling and a split into
    // several tokens end in the same error at the left operand.
    try {
        pasted = tokenize(text, left.where.file);
    } catch (const CompileError&) {
        pasted.clear();
    }
    if (pasted.size() != 1)
        throw CompileError(left.where, "pasting '" + left.text + "' and '" + right.text + "' gives no valid token");
    Token token = std::move(pasted.front());
    token.where = left.where;
    token.lineStart = false;
    token.hideSet = left.hideSet;
    return token;
}

std::vector<Token> MacroExpander::substitute(const Entry& entry, const Arguments& arguments,
                                             const std::vector<std::uint32_t>& hideSet, const SourceLocation& where)
{
    const std::vector<Token>& body = entry.macro.body;
    std::vector<Token> result;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const Token& token = body[i];
        // In an object-like macro '#' has no special meaning and falls through as a plain token.
        if (entry.macro.functionLike && token.is("#") && i + 1 < body.size()) {
            const int parameter = parameterIndex(entry.macro, body[i + 1]);
            if (parameter < 0)
                throw CompileError(token.where, "'#' is not followed by a macro parameter");
            result.push_back(stringize(arguments[parameter], where));
            ++i;
            continue;
        }
        if (token.is("##") && i + 1 < body.size() && i > 0) {
            const Token& next = body[++i];
            const int parameter = parameterIndex(entry.macro, next);
            // The argument is taken unexpanded, because pasting works on the spelling the caller
            // wrote.
            const std::vector<Token> right = parameter >= 0 ? arguments[parameter] : std::vector<Token>{next};
            if (right.empty())
                continue;
            if (result.empty()) {
                result.insert(result.end(), right.begin(), right.end());
                continue;
            }
            // Only the touching tokens are joined: with arguments `x y` and `z w`, a ## b gives `x
            // yz w`. In a ## b ## c the next round pastes onto this result.
            result.back() = paste(result.back(), right.front());
            result.insert(result.end(), right.begin() + 1, right.end());
            continue;
        }
        const int parameter = parameterIndex(entry.macro, token);
        if (parameter < 0) {
            result.push_back(token);
        } else if (i + 1 < body.size() && body[i + 1].is("##")) {
            // The left operand of a coming '##' also stays unexpanded; the '##' branch then joins
            // its last token.
            result.insert(result.end(), arguments[parameter].begin(), arguments[parameter].end());
        } else {
            expand(arguments[parameter], result);
        }
    }
    // Replacement tokens take the place of the call, so a __LINE__ in a macro body gives the line
    // of the call once it is rescanned.
    for (Token& token : result) {
        token.hideSet = unite(token.hideSet, hideSet);
        token.where = where;
        token.lineStart = false;
    }
    return result;
}

} // namespace d3dxfx
