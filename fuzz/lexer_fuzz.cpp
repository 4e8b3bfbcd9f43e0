// Reads arbitrary text with the lexer: every token, then a walk with the operations that demand
// texts, kinds and values, chosen by the input's own bytes. Everything must stay inside the buffer
// (which, unlike the engine's own buffers, has no terminating zero byte) and end.

#include "core/lexer.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void readEveryToken(Lexer& lexer, const char* text, std::size_t size)
{
    LexerToken token;
    while (lexer.ReadToken(token)) {
        if (token.kind == TokenNumber)
            token.ComputeValues();
        if (token.kind == TokenBinary) {
            const auto* block = reinterpret_cast<const char*>(token.binaryData);
            if (token.subKind <= 0 || block < text || block + token.subKind > text + size)
                std::abort();
        }
    }
}

// One operation per step; a failing operation may leave the position where it was, so the walk has
// a bound of its own.
void walk(Lexer& lexer, const std::uint8_t* data, std::size_t size)
{
    LexerToken token;
    float values[4];
    for (std::size_t step = 0; step <= size && !lexer.AtEnd(); ++step) {
        const std::uint8_t choice = data[step % size];
        switch (choice % 12) {
        case 0:
            lexer.ReadIntValue();
            break;
        case 1:
            lexer.ReadBoolValue();
            break;
        case 2:
            lexer.ReadFloatArray(values, 1 + choice / 12 % 4);
            break;
        case 3:
            lexer.SkipLine();
            break;
        case 4:
            lexer.SkipBlock(choice & 0x80);
            break;
        case 5:
            lexer.ReadTokenSameLine(token);
            break;
        case 6:
            lexer.RequireTokenKind(choice / 12 % 6, choice >> 5, token);
            break;
        case 7:
            lexer.RequireTokenText("{");
            break;
        case 8:
            lexer.PeekTokenText("}");
            break;
        case 9:
            lexer.SkipUntilText(";");
            break;
        default:
            lexer.ReadToken(token);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > INT_MAX)
        return 0;
    const auto* text = reinterpret_cast<const char*>(data);
    const int flags = (data[0] & 1) ? Lexer::PathNames : 0;
    Lexer lexer(text, static_cast<int>(size), "fuzz", flags);
    readEveryToken(lexer, text, size);
    lexer.Rewind();
    walk(lexer, data, size);
    return 0;
}
