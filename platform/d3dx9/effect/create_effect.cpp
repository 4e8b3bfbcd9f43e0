// D3DXCreateEffect: an effect on a device from the compiled form.

#include "platform/d3dx9/effect/compiled_form.h"
#include "platform/d3dx9/effect/effect.h"
#include "platform/d3dx9/effect/error_text.h"
#include "platform/d3dx9/effect/test_hooks.h"

// The macros, the include handler and the flags are unnamed because they have no use here: the
// bytes are already compiled.
HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataLen, const D3DXMACRO*,
                         ID3DXInclude*, DWORD, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                         ID3DXBuffer** ppCompilationErrors)
{
    using namespace d3dxfx;
    // Cleared ahead of the argument check, so that a refused call does not leave an old pointer
    // with the caller.
    if (ppCompilationErrors != nullptr)
        *ppCompilationErrors = nullptr;
    if (pDevice == nullptr || ppEffect == nullptr || pSrcData == nullptr)
        return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    if (const HRESULT failure = takeFailure(d3dx9_test::Call::CreateEffect); FAILED(failure))
        return failure;
    EffectModel model;
    try {
        model = readCompiledForm(static_cast<const std::uint8_t*>(pSrcData), SrcDataLen);
    } catch (const InvalidCompiledForm& invalid) {
        giveErrorText(std::string("memory: invalid compiled effect: ") + invalid.what() + "\n", ppCompilationErrors);
        return D3DXERR_INVALIDDATA;
    }
    std::string error;
    // The model is moved from and must not be used afterwards. The cast checks nothing, so pPool
    // must be null or point to an EffectPool.
    const HRESULT result =
        Effect::create(*pDevice, std::move(model), static_cast<EffectPool*>(pPool), ppEffect, error);
    if (FAILED(result))
        giveErrorText("memory: error: " + error + "\n", ppCompilationErrors);
    return result;
}
