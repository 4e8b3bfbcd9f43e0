#pragma once

// One preprocessor definition of a compiled variant: a shader flag and the code of its value.

#include <cstdint>

struct D3DXMACRO;

struct EffectDefine {
    std::uint32_t flag;
    std::uint16_t code; // FxFlags::notSet for none

    // Orders defines by flag alone: the order of the define lists that are compiled and cached.
    static bool less(const EffectDefine& a, const EffectDefine& b);
    // The macro of a define: the flag's name defined as the name of its value. False for no value
    // (FxFlags::notSet) or a code without a value name; out is then untouched.
    static bool toMacro(const EffectDefine& define, D3DXMACRO& out);
    // The first count defines are equal in flag and code; true for count 0.
    static bool sameList(const EffectDefine* a, const EffectDefine* b, std::uint32_t count);
};
