/*
 * Computes the value of an #if expression straight from its tokens, without building a tree.
 * Evaluator works by recursion: conditional handles ?:, binary climbs through the operator
 * precedences, unary and primary take prefixes, parentheses, names and numbers. They share the
 * position at_, and each leaves it behind the tokens it has used. Values are signed 64-bit
 * integers, with arithmetic done on unsigned ones so that overflow wraps. The first error ends the
 * evaluation with a CompileError.
 */
#include "platform/d3dx9/effect/condition_expression.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace d3dxfx {
namespace {

using Value = std::int64_t;

// Wrapping arithmetic, as the values are 64-bit and the source may overflow them.
Value wrap(std::uint64_t value)
{
    return static_cast<Value>(value);
}

struct BinaryOperator {
    std::string_view text;
    int precedence;
};

// Binary operators by precedence, higher binds tighter.
constexpr std::array<BinaryOperator, 18> binaryOperators = {{
    {"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5},  {"==", 6}, {"!=", 6}, {"<", 7},  {">", 7},
    {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9},  {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10},
}};

class Evaluator {
public:
    Evaluator(const std::vector<Token>& tokens, const SourceLocation& where) : tokens_(tokens), where_(where) {}

    Value run()
    {
        if (tokens_.empty())
            throw CompileError(where_, "#if with no expression");
        const Value value = conditional();
        // Parsing stops at the first token that cannot continue the expression, so a leftover such
        // as the second number in 1 2 is an error.
        if (at_ < tokens_.size())
            throw CompileError(tokens_[at_].where, "unexpected '" + tokens_[at_].text + "' in #if expression");
        return value;
    }

private:
    const Token* peek() const { return at_ < tokens_.size() ? &tokens_[at_] : nullptr; }
    bool accept(const char* punctuator)
    {
        if (peek() == nullptr || !peek()->is(punctuator))
            return false;
        ++at_;
        return true;
    }
    // Past the last token there is no token to point at, so the location given by the caller
    // stands in.
    const SourceLocation& here() const { return at_ < tokens_.size() ? tokens_[at_].where : where_; }

    void expect(const char* punctuator)
    {
        if (!accept(punctuator))
            throw CompileError(here(), std::string("expected '") + punctuator + "' in #if expression");
    }

    Value conditional()
    {
        return nested([this] { return conditionalOperand(); });
    }

    // Nesting deeper than this is refused rather than run out of stack.
    static constexpr int maxDepth = 256;

    template <class Parse>
    Value nested(Parse parse)
    {
        // Each pair of parentheses costs two levels, one in conditional and one in unary: around a
        // single number 127 pairs reach 256 and pass, 128 need 258 and fail. binary needs no count
        // of its own, since its minimum rises with each direct recursion and ends at 11.
        if (++depth_ > maxDepth)
            throw CompileError(here(), "#if expression nested too deeply");
        const Value value = parse();
        --depth_;
        return value;
    }

    Value conditionalOperand()
    {
        const Value condition = binary(1);
        if (!accept("?"))
            return condition;
        const Value whenTrue = conditional();
        expect(":");
        // Parsing the last part as a whole conditional groups to the right: a ? b : c ? d : e
        // reads as a ? b : (c ? d : e).
        const Value whenFalse = conditional();
        return condition != 0 ? whenTrue : whenFalse;
    }

    const BinaryOperator* binaryOperator() const
    {
        const Token* token = peek();
        if (token == nullptr || token->kind != TokenKind::Punctuator)
            return nullptr;
        // Whole tokens are compared, so < does not match the start of <<, and the order of the
        // table has no effect.
        for (const BinaryOperator& op : binaryOperators)
            if (token->text == op.text)
                return &op;
        return nullptr;
    }

    // Both operands are evaluated (there are no side effects), so && and || need no short cut.
    Value binary(int minimum)
    {
        Value left = unary();
        while (const BinaryOperator* op = binaryOperator()) {
            if (op->precedence < minimum)
                break;
            // Copied before moving on, so that a division by zero is reported at the operator.
            const SourceLocation where = here();
            ++at_;
            // One level higher keeps equal operators left to right: in 1 - 2 - 3 the right side is
            // just 2, giving -1 and then -4. In 1 + 2 * 3 the right side takes 2 * 3 first, giving
            // 7.
            const Value right = binary(op->precedence + 1);
            left = apply(op->text, left, right, where);
        }
        return left;
    }

    static Value apply(std::string_view op, Value a, Value b, const SourceLocation& where)
    {
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        if ((op == "/" || op == "%") && b == 0)
            throw CompileError(where, "division by zero in #if expression");
        if (op == "||") return (a != 0 || b != 0) ? 1 : 0;
        if (op == "&&") return (a != 0 && b != 0) ? 1 : 0;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&") return a & b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        // Only the low six bits of the count are used, as a shift by 64 or more is undefined in
        // C++: 1 << 65 gives 2.
        if (op == "<<") return wrap(ua << (ub & 63));
        if (op == ">>") return a >> (ub & 63);
        if (op == "+") return wrap(ua + ub);
        if (op == "-") return wrap(ua - ub);
        if (op == "*") return wrap(ua * ub);
        // The one quotient that overflows wraps as well.
        if (b == -1) return op == "/" ? wrap(0 - ua) : 0;
        // b is neither 0 nor -1 here. Division truncates towards zero: -7 / 2 is -3 and -7 % 2 is
        // -1.
        return op == "/" ? a / b : a % b;
    }

    Value unary()
    {
        return nested([this] { return unaryOperand(); });
    }

    Value unaryOperand()
    {
        // The prefixes call unary and not unaryOperand, so that a long run of them counts towards
        // maxDepth too.
        if (accept("!")) return unary() == 0 ? 1 : 0;
        if (accept("~")) return ~unary();
        if (accept("-")) return wrap(0 - static_cast<std::uint64_t>(unary()));
        if (accept("+")) return unary();
        return primary();
    }

    Value primary()
    {
        if (accept("(")) {
            const Value value = conditional();
            expect(")");
            return value;
        }
        const Token* token = peek();
        if (token == nullptr)
            throw CompileError(where_, "#if expression ends early");
        ++at_;
        if (token->kind == TokenKind::Identifier)
            return token->text == "true" ? 1 : 0;
        if (token->kind == TokenKind::Number)
            return number(*token);
        throw CompileError(token->where, "unexpected '" + token->text + "' in #if expression");
    }

    static Value number(const Token& token)
    {
        const std::string& text = token.text;
        std::size_t end = text.size();
        // Any run of suffix letters is dropped and the value stays signed, so 1u and 1 are the
        // same.
        while (end > 0 && (text[end - 1] == 'u' || text[end - 1] == 'U' || text[end - 1] == 'l' || text[end - 1] == 'L'))
            --end;
        const std::string digits = text.substr(0, end);
        char* stop = nullptr;
        // strtoull sets errno only on failure, so an old ERANGE would otherwise refuse a good
        // number.
        errno = 0;
        // Base 0 lets the prefix decide: 0x10 is 16 and 010 is 8, while 08 stops at the 8 and is
        // refused.
        const unsigned long long value = std::strtoull(digits.c_str(), &stop, 0);
        if (digits.empty() || *stop != '\0' || errno == ERANGE)
            throw CompileError(token.where, "invalid integer '" + text + "' in #if expression");
        // Values from 2^63 up turn negative: 0xFFFFFFFFFFFFFFFF gives -1.
        return wrap(value);
    }

    const std::vector<Token>& tokens_;
    const SourceLocation where_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

} // namespace

Value evaluateCondition(const std::vector<Token>& tokens, const SourceLocation& where)
{
    return Evaluator(tokens, where).run();
}

} // namespace d3dxfx
