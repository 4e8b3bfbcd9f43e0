#pragma once

// A one-line text of what an effect's header declared, so that tables of header texts can state
// their expectations compactly:
//   pins: A,B | slots: g vAmbient=0 m tAlbedo=1 i mWorld=0 | counts 1/2/1
//   | dims: QUALITY(low,not_used,high) codes 0:0 2:2 notUsed 1; ... | total 6 | compile fx(QUALITY)

#include "render/effects/file/effect.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

#include <string>

inline std::string describe(const Effect& effect)
{
    const EffectView loaded(effect);
    std::string text = "pins:";
    for (std::size_t p = 0; p < loaded.pins().size(); ++p)
        text += std::string(p ? "," : " ") + FxFlags::byId(loaded.pins()[p])->name;
    text += " | slots:";
    const char* scopes[] = {"g", "m", "i"};
    for (std::uint32_t s = 0; s < FxParams::scopeCount; ++s) {
        for (std::uint32_t id = 0; id < FxParams::count; ++id) {
            if (effect.paramSlot[s][id] >= 0)
                text += std::string(" ") + scopes[s] + " " + FxParams::desc(id)->name + "=" +
                        std::to_string(effect.paramSlot[s][id]);
        }
    }
    text += " | counts " + std::to_string(loaded.paramCount(0)) + "/" + std::to_string(loaded.paramCount(1)) + "/" +
            std::to_string(loaded.paramCount(2)) + " | dims:";
    for (std::int32_t d = 0; d < effect.dimCount; ++d) {
        const Effect::Dim& dim = effect.dims[d];
        const FxFlagDesc& flag = *FxFlags::byId(dim.flag);
        EXPECT_EQ(effect.flagToDim[dim.flag], d);
        text += std::string(d ? "; " : " ") + flag.name + "(";
        for (std::uint32_t v = 0; v < dim.valueCount; ++v) {
            const char* name = FxFlags::valueName(flag, dim.values[v].code);
            text += std::string(v ? "," : "") + (name ? name : "not_used");
            for (std::uint32_t k = 0; k < dim.values[v].depCount; ++k)
                text += std::string(k ? "+" : "[") + FxFlags::byId(dim.values[v].deps[k])->name;
            if (dim.values[v].depCount)
                text += "]";
        }
        text += ") codes";
        for (std::int32_t code = 0; code < 8; ++code) {
            if (dim.valueByCode[code] >= 0)
                text += " " + std::to_string(code) + ":" + std::to_string(dim.valueByCode[code]);
        }
        if (dim.notUsedPosition >= 0)
            text += " notUsed " + std::to_string(dim.notUsedPosition);
    }
    text += " | total " + std::to_string(effect.variantTotal);
    for (const Effect::Compile& compile : loaded.compiles()) {
        text += " | compile " + loaded.sources()[compile.source].name + "(";
        for (std::uint32_t f = 0; f < compile.flagCount; ++f)
            text += std::string(f ? "," : "") + FxFlags::byId(compile.flags[f])->name;
        text += ")";
    }
    return text;
}

// The text a source hands to the shader compiler: from its lexer's read position to the end.
inline std::string compilerText(const SDDataChunk& source)
{
    LexerPosition at;
    source.lexer.SavePosition(at);
    return at.position;
}
