// The effect compiler: D3DXCreateEffectCompiler reads the source (preprocessor, parser, usage
// analysis), CompileEffect assigns the registers for its flags and writes the compiled form.

#include "platform/d3d9/ref_counted.h"
#include "platform/d3dx9/effect/analysis.h"
#include "platform/d3dx9/effect/compiled_form.h"
#include "platform/d3dx9/effect/error_text.h"
#include "platform/d3dx9/effect/preprocessor.h"
#include "platform/d3dx9/effect/test_hooks.h"

#include <new>

namespace d3dxfx {
namespace {

// Keeps the parsed effect so that it can be compiled repeatedly with different flags. The file
// names are kept too, because register assignment can still raise errors that need a source
// position.
class EffectCompiler final : public d3d9rt::RefCounted<ID3DXEffectCompiler> {
public:
    EffectCompiler(FileNames files, ParsedEffect effect) : files_(std::move(files)), effect_(std::move(effect)) {}

    HRESULT CompileEffect(DWORD Flags, ID3DXBuffer** ppEffect, ID3DXBuffer** ppErrorMsgs) override
    {
        // Outputs are cleared before anything can fail, so a caller never reads a stale buffer
        // pointer after an error.
        if (ppErrorMsgs != nullptr)
            *ppErrorMsgs = nullptr;
        if (ppEffect == nullptr)
            return D3DERR_INVALIDCALL;
        *ppEffect = nullptr;
        if (const HRESULT failure = takeFailure(d3dx9_test::Call::CompileEffect); FAILED(failure))
            return failure;
        // Registers are assigned in a copy, so one call's flags leave no trace in the next.
        EffectModel model = effect_.model;
        try {
            assignRegisters(model, Flags);
        } catch (const CompileError& error) {
            giveErrorText(files_.errorLine(error) + "\n", ppErrorMsgs);
            return E_FAIL;
        }
        const std::vector<std::uint8_t> bytes = writeCompiledForm(model);
        *ppEffect = bufferOf(bytes.data(), bytes.size());
        if (*ppEffect == nullptr)
            return E_OUTOFMEMORY;
        // Reached only on success, so failed compilations are not counted.
        countCompilation();
        return D3D_OK;
    }

private:
    const FileNames files_;
    const ParsedEffect effect_;
};

} // namespace
} // namespace d3dxfx

HRESULT D3DXCreateEffectCompiler(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines, ID3DXInclude* pInclude,
                                 DWORD, ID3DXEffectCompiler** ppCompiler, ID3DXBuffer** ppParseErrors)
{
    using namespace d3dxfx;
    if (ppParseErrors != nullptr)
        *ppParseErrors = nullptr;
    // A null source is accepted only with length zero, which is then parsed as empty text.
    if (ppCompiler == nullptr || (pSrcData == nullptr && SrcDataLen > 0))
        return D3DERR_INVALIDCALL;
    *ppCompiler = nullptr;
    if (const HRESULT failure = takeFailure(d3dx9_test::Call::CreateEffectCompiler); FAILED(failure))
        return failure;
    // Declared outside the try block because the handler needs the names gathered so far to word
    // the error, and the compiler takes them over afterwards.
    FileNames files;
    ParsedEffect effect;
    try {
        Preprocessor preprocessor(files, pDefines, pInclude);
        effect = parseEffect(preprocessor.run(std::string_view(pSrcData, SrcDataLen)));
        // Runs on the whole parsed effect, so its errors also surface here as parse errors and no
        // compiler is created.
        analyseUsage(effect);
    } catch (const CompileError& error) {
        giveErrorText(files.errorLine(error) + "\n", ppParseErrors);
        return E_FAIL;
    }
    EffectCompiler* compiler = new (std::nothrow) EffectCompiler(std::move(files), std::move(effect));
    if (compiler == nullptr)
        return E_OUTOFMEMORY;
    *ppCompiler = compiler;
    countCompilerCreation();
    return D3D_OK;
}
