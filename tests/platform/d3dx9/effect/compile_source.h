#pragma once

// Effect source through the compiler's stages, for the tests of the stages after the
// preprocessor. The include "common.fxh" gives a matrix and a function that uses it.

#include "memory_include.h"
#include "platform/d3dx9/effect/analysis.h"
#include "platform/d3dx9/effect/preprocessor.h"

namespace d3dx9_testing {

// Preprocesses, parses and analyses; the effect, or the error line in error.
struct Compiled {
    d3dxfx::ParsedEffect effect;
    std::string error;
};

inline Compiled compile(const std::string& source, std::vector<D3DXMACRO> macros = {}, DWORD flags = 0x108)
{
    macros.push_back({nullptr, nullptr});
    MemoryInclude include;
    include.files["common.fxh"] = "float4x4 worldViewProj;\nfloat4 Transform(float4 p) { return mul(p, worldViewProj); }\n";
    d3dxfx::FileNames files;
    Compiled compiled;
    try {
        d3dxfx::Preprocessor preprocessor(files, macros.data(), &include);
        compiled.effect = d3dxfx::parseEffect(preprocessor.run(source));
        d3dxfx::analyseUsage(compiled.effect);
        d3dxfx::assignRegisters(compiled.effect.model, flags);
    } catch (const d3dxfx::CompileError& error) {
        compiled.error = files.errorLine(error);
    }
    return compiled;
}

} // namespace d3dx9_testing
