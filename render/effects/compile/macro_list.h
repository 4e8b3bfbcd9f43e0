#pragma once

// The macros of one compilation and the texts they point at: each define whose code names a value,
// as the flag's name defined as the value's name, then every '+' token of the effect name (empty
// ones skipped) defined as "true", then the terminating pair of nulls.

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "render/effects/compile/effect_define.h"

#include <cstdint>
#include <string>
#include <vector>

class MacroList {
public:
    MacroList(const EffectDefine* sorted, std::uint32_t count, const char* effectName);

    MacroList(const MacroList&) = delete;
    MacroList& operator=(const MacroList&) = delete;

    const D3DXMACRO* data() const { return macros.data(); }

private:
    std::vector<std::string> tokens; // complete before any macro points into it
    std::vector<D3DXMACRO> macros;
};
