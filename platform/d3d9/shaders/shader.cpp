/*
 * Creates shader objects from a token stream and gives the tokens back on request. create lets
 * readShaderFunction judge the stream and measure it, then stores a private copy, so the caller's
 * array need not outlive the call. Each shader holds a reference on its device until it is
 * destroyed.
 */
#include "platform/d3d9/shaders/shader.h"

#include "platform/d3d9/device/device.h"

#include <cstring>
#include <new>

namespace d3d9rt {

template <class Interface>
HRESULT Shader<Interface>::create(Device& device, const DWORD* tokens, Interface** shader)
{
    std::optional<ShaderFunction> function = readShaderFunction(tokens, kind);
    if (!function)
        return D3DERR_INVALIDCALL;
    std::vector<DWORD> copy(tokens, tokens + function->tokenCount);
    Shader* created = new (std::nothrow) Shader(device, std::move(*function), std::move(copy));
    if (created == nullptr)
        return E_OUTOFMEMORY;
    *shader = created;
    return D3D_OK;
}

template <class Interface>
Shader<Interface>::Shader(Device& device, ShaderFunction function, std::vector<DWORD> tokens)
    : device_(device), function_(std::move(function)), tokens_(std::move(tokens))
{
    device_.AddRef();
}

template <class Interface>
Shader<Interface>::~Shader()
{
    // The device drops its binding first, as the Release after it may be the device's last.
    device_.shaderDestroyed(this);
    device_.Release();
}

template <class Interface>
HRESULT Shader<Interface>::GetDevice(IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr)
        return D3DERR_INVALIDCALL;
    device_.AddRef();
    *ppDevice = &device_;
    return D3D_OK;
}

template <class Interface>
HRESULT Shader<Interface>::GetFunction(void* pData, UINT* pSizeOfData)
{
    if (pSizeOfData == nullptr)
        return D3DERR_INVALIDCALL;
    const UINT bytes = static_cast<UINT>(tokens_.size() * sizeof(DWORD));
    if (pData == nullptr) {
        *pSizeOfData = bytes;
        // Without a buffer this is a size query, in bytes and not tokens.
        return D3D_OK;
    }
    // A buffer that is too small is left untouched, and so is the size.
    if (*pSizeOfData < bytes)
        return D3DERR_MOREDATA;
    std::memcpy(pData, tokens_.data(), bytes);
    *pSizeOfData = bytes;
    return D3D_OK;
}

// Both interfaces are instantiated here because the template's members are defined in this source
// file.
template class Shader<IDirect3DVertexShader9>;
template class Shader<IDirect3DPixelShader9>;

} // namespace d3d9rt
