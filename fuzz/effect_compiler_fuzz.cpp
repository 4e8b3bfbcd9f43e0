// Effect source comes from game data anyone can change: any text, with any include files, must
// give a compiled effect or error text, never a crash, and a compiled effect must read back.
// The input is the main source followed by include files, separated by lines "---"; the n-th
// file answers to the name "n.fxh".

#include "platform/d3dx9/effect/compiled_form.h"
#include "tests/platform/d3dx9/effect/memory_include.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const D3DXMACRO macros[] = {{"SHADER_VERSION", "30"}, {"SKINNING", "true"}, {"QUALITY", "low"},
                            {"INSTANCED", nullptr}, {nullptr, nullptr}};

// The buffer's text when it holds a NUL-terminated line of text; traps otherwise.
void checkErrorText(ID3DXBuffer* errors)
{
    if (errors == nullptr || errors->GetBufferSize() < 2 ||
        static_cast<const char*>(errors->GetBufferPointer())[errors->GetBufferSize() - 1] != '\0')
        __builtin_trap();
    errors->Release();
}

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
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (FAILED(D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), macros, &include,
                                        D3DXSHADER_PACKMATRIX_ROWMAJOR | D3DXSHADER_NO_PRESHADER, &compiler,
                                        &errors))) {
        checkErrorText(errors);
    } else {
        ID3DXBuffer* compiled = nullptr;
        if (FAILED(compiler->CompileEffect(size > 0 ? data[0] & D3DXSHADER_PACKMATRIX_ROWMAJOR : 0, &compiled, &errors))) {
            checkErrorText(errors);
        } else {
            d3dxfx::readCompiledForm(static_cast<const std::uint8_t*>(compiled->GetBufferPointer()),
                                     compiled->GetBufferSize());
            compiled->Release();
        }
        compiler->Release();
    }
    // Every include opened is closed; an Open that failed has no Close.
    long balance = 0;
    for (const std::string& line : include.log) {
        if (line.starts_with("close "))
            --balance;
        else if (include.files.count(line.substr(5)) != 0)
            ++balance;
    }
    if (balance != 0)
        __builtin_trap();
    return 0;
}
