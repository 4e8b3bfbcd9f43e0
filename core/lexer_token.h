#pragma once

// The tokens that the script lexer hands out, and a saved read state.

#include <cstdint>
#include <string>

// What a token is; the number in `LexerToken::kind`.
enum LexerTokenKind : int {
    TokenName = 0,        // subKind: length of the text
    TokenNumber = 1,      // subKind: the NumberClass bits below
    TokenString = 2,      // subKind: length of the text (without the quotes)
    TokenPunctuation = 3, // subKind: the punctuation's id
    TokenBinary = 4,      // subKind: length of the block in bytes
    TokenNone = 5,        // nothing read yet
};

// `subKind` bits of a number token. A number with two or more dots has neither class bit.
enum LexerNumberClass : int {
    NumberInteger = 1,
    NumberFloat = 2,
    NumberValuesComputed = 4, // intValue and floatValue hold the number's values
};

struct LexerToken {
    LexerToken() { text.reserve(64); }

    // Computes intValue and floatValue of a number from its text and marks them computed.
    void ComputeValues();

    std::string text;                      // without quotes for strings; empty for binary blocks
    int kind = TokenNone;
    int subKind = 0;
    int intValue = 0;
    float floatValue = 0.0f;
    const std::uint8_t* binaryData = nullptr; // a binary block's bytes, inside the lexer's buffer
};

// A read state of a lexer, saved and restored as a whole.
struct LexerPosition {
    const char* position = nullptr;
    const char* lastTokenStart = nullptr;
    int line = 0;
    int lastLine = 0;
};
