#pragma once

// The effect of one compilation of a variant: its defines and the '+' tokens of the effect name
// become macros; the effect comes from the shader cache when a record of the same key is there, else
// the source is compiled and the record appended. The key is the effect name and the sorted defines;
// for a source other than the effect file itself the record name also names the source
// ("<effect name>|<source name>"), so that equal defines from different files get records of their
// own while the records of the effect file keep the form existing cache files have.

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "render/effects/compile/effect_define.h"

#include <cstdint>
#include <string_view>

struct VariantSource {
    std::string_view text;  // the text for the compiler
    const char* name;       // the source's name; null for the effect file itself
};

// A new reference on the effect, or null after "ERROR" lines. Defines need not be sorted.
ID3DXEffect* createVariantEffect(const VariantSource& source, const EffectDefine* defines, std::uint32_t count,
                                 const char* effectName, ID3DXEffectPool* pool);
