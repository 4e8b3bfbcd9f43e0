#pragma once

// The value of one shader parameter: held inline in the layout of its type, or, when external, a
// pointer to `count` elements that lie elsewhere.

#include <cstdint>

class Lexer;

struct FxExternalValue {
    const float* values;
    std::uint32_t count;
};

struct FxParamValue {
    // Parameter id "none", not external; the data is left as it is.
    FxParamValue();

    // Reads "{ value }" in the layout of the parameter's type. False when a brace is missing.
    bool parse(Lexer& lexer);

    float* floats() { return reinterpret_cast<float*>(data); }
    const float* floats() const { return reinterpret_cast<const float*>(data); }

    alignas(8) std::uint8_t data[64];
    std::uint32_t paramId;
    bool external;
};
