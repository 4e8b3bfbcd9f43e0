#pragma once

// One preprocessor definition of a compiled variant: a shader flag and the code of its value.

#include <cstdint>

struct EffectDefine {
    std::uint32_t flag;
    std::uint16_t code; // FxFlags::notSet for none

    // The first count defines are equal in flag and code; true for count 0.
    static bool sameList(const EffectDefine* a, const EffectDefine* b, std::uint32_t count);
};
