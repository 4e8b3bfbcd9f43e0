// Effect source comes from game data anyone can change: any text, with any include files, must
// give a compiled effect or error text, never a crash. The input is the main source followed by
// include files, separated by lines "---"; the n-th file answers to the name "n.fxh".

#include "platform/d3dx9/effect/analysis.h"
#include "platform/d3dx9/effect/preprocessor.h"
#include "tests/platform/d3dx9/effect/memory_include.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const D3DXMACRO macros[] = {{"SHADER_VERSION", "30"}, {"SKINNING", "true"}, {"QUALITY", "low"},
                            {"INSTANCED", nullptr}, {nullptr, nullptr}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view separator = "\n---\n";
    d3dx9_testing::MemoryInclude include;
    std::size_t end = input.find(separator);
    const std::string_view source = input.substr(0, end);
    for (int file = 1; end != std::string_view::npos; ++file) {
        const std::size_t start = end + separator.size();
        end = input.find(separator, start);
        include.files[std::to_string(file) + ".fxh"] = std::string(input.substr(start, end - start));
    }
    d3dxfx::FileNames files;
    try {
        d3dxfx::Preprocessor preprocessor(files, macros, &include);
        d3dxfx::ParsedEffect effect = d3dxfx::parseEffect(preprocessor.run(source));
        d3dxfx::analyseUsage(effect);
        d3dxfx::assignRegisters(effect.model, D3DXSHADER_PACKMATRIX_ROWMAJOR);
    } catch (const d3dxfx::CompileError& error) {
        if (files.errorLine(error).empty())
            __builtin_trap();
    }
    if (include.log.size() % 2 != 0)
        __builtin_trap();
    return 0;
}
