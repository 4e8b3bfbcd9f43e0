#pragma once

// Where a newly instantiated variant gets its compiled effects: compiled from a source with the
// variant's defines, or shared from an earlier variant whose compile inputs were the same. The
// effect compiler installs itself here; tests install a recording one. While none is installed, every
// compilation fails.

#include "render/effects/effect_define.h"

#include <cstdint>

class EffectTech;
class Lexer;

class VariantCompiler {
public:
    // Compiles `tech` from the text of `source` from its read position on; the pass types the
    // compiled effect supplies are appended to outPassTypes (count in *outPassTypeCount).
    virtual bool compile(EffectTech& tech, const Lexer& source, const EffectDefine* defines, std::uint32_t count,
                         std::uint32_t* outPassTypes, std::uint32_t* outPassTypeCount, const char* effectName) = 0;
    // Gives `tech` the listed pass types of the effects that `owner` compiled.
    virtual bool shareFrom(EffectTech& tech, const EffectTech& owner, const std::uint32_t* passTypes,
                           std::uint32_t count) = 0;

    // The installed compiler, or null.
    static VariantCompiler* installed();
    // Installs a compiler (null uninstalls); returns the one installed before.
    static VariantCompiler* install(VariantCompiler* compiler);

protected:
    ~VariantCompiler() = default;
};
