// The device's texture calls: the textures of the sampler stages.

#include "platform/d3d9/device.h"

namespace d3d9rt {

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    return textures_.set(Stage, pTexture);
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    if (ppTexture == nullptr || isPure())
        return D3DERR_INVALIDCALL;
    *ppTexture = textures_.get(Stage);
    if (*ppTexture != nullptr)
        (*ppTexture)->AddRef();
    return D3D_OK;
}

} // namespace d3d9rt
