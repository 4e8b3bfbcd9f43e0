#pragma once

// Tokens of effect source, shared by the preprocessor and the parser, and the compile errors
// that point at them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace d3dxfx {

struct SourceLocation {
    // Index into the compilation's file names; 0 is the main source.
    std::uint32_t file = 0;
    std::uint32_t line = 1;
    std::uint32_t column = 1;
};

enum class TokenKind { Identifier, Number, String, Char, Punctuator, Other };

struct Token {
    TokenKind kind = TokenKind::Other;
    std::string text;
    SourceLocation where;
    // First token of its source line: directives start with one.
    bool lineStart = false;
    // Macros that must not expand this token again (sorted ids).
    std::vector<std::uint32_t> hideSet;

    bool is(const char* punctuator) const { return kind == TokenKind::Punctuator && text == punctuator; }
};

// A compile error at a place in the source; the compiler turns it into error text.
class CompileError : public std::runtime_error {
public:
    CompileError(SourceLocation where, const std::string& message) : std::runtime_error(message), where_(where) {}

    const SourceLocation& where() const { return where_; }

private:
    SourceLocation where_;
};

// The file names errors are reported with: the main source is "memory", includes go by the name
// the include handler was given.
class FileNames {
public:
    FileNames() : names_{"memory"} {}

    std::uint32_t add(const std::string& name)
    {
        names_.push_back(name);
        return static_cast<std::uint32_t>(names_.size() - 1);
    }
    const std::string& name(std::uint32_t file) const { return names_.at(file); }

    // "name(line,col): error: message"
    std::string errorLine(const CompileError& error) const
    {
        const SourceLocation& at = error.where();
        return name(at.file) + "(" + std::to_string(at.line) + "," + std::to_string(at.column) +
               "): error: " + error.what();
    }

private:
    std::vector<std::string> names_;
};

} // namespace d3dxfx
