// Textures as the device's targets, and the two target values that are no textures.

#include "render/resources/texture_targets.h"

#include "d3dapp/framework_globals.h"
#include "render/device/render_device.h"
#include "render/resources/texture.h"
#include "render/resources/texture_level.h"

#include <cstdint>

namespace Render {

// Binds textures, or the surfaces that two marker values select, to the device as render target,
// depth surface or sampler input. The all-ones pointer is no object, so each function compares
// against the markers before it uses the texture. Render and depth targets go through texture2DOf
// and level 0, so they need a 2D texture, while setTexture also accepts other kinds.
CTexture* const backBufferTarget = reinterpret_cast<CTexture*>(~std::uintptr_t{0});
CTexture* const currentTarget = &currentTargetTexture;

// A null target clears the slot, which Direct3D 9 refuses for index 0. currentTarget has no
// meaning here: texture2DOf gives null for it and the result is false.
bool setRenderTarget(CTexture* target, unsigned index)
{
    if (target == nullptr || target == backBufferTarget) {
        IDirect3DSurface9* surface = target == nullptr ? nullptr : getBackBufferSurface();
        return SUCCEEDED(g_d3dDevice->SetRenderTarget(index, surface));
    }
    IDirect3DTexture9* texture = texture2DOf(target);
    if (texture == nullptr)
        return false;
    // The device takes its own reference to a bound surface, so this one can be released on
    // return.
    const TextureLevel level(texture, 0);
    return SUCCEEDED(g_d3dDevice->SetRenderTarget(index, level.get()));
}

bool setDepthFor(CTexture* target)
{
    if (target == nullptr)
        return SUCCEEDED(g_d3dDevice->SetDepthStencilSurface(nullptr));
    if (target == backBufferTarget)
        return SUCCEEDED(g_d3dDevice->SetDepthStencilSurface(getDefaultDepthSurface()));
    if (target == currentTarget) {
        // Starts null so that a failed query leads to a null depth surface, which turns depth off.
        IDirect3DSurface9* renderTarget = nullptr;
        g_d3dDevice->GetRenderTarget(0, &renderTarget);
        IDirect3DSurface9* depth = renderTarget != nullptr ? depthSurfaceFor(renderTarget) : nullptr;
        // GetRenderTarget added a reference, which is given back once the matching depth surface
        // has been looked up.
        if (renderTarget != nullptr)
            renderTarget->Release();
        return SUCCEEDED(g_d3dDevice->SetDepthStencilSurface(depth));
    }
    IDirect3DTexture9* texture = texture2DOf(target);
    if (texture == nullptr)
        return false;
    const TextureLevel level(texture, 0);
    return SUCCEEDED(g_d3dDevice->SetDepthStencilSurface(level.get()));
}

HRESULT setTexture(unsigned stage, CTexture* texture)
{
    // The special targets are no textures.
    const bool none = texture == nullptr || texture == backBufferTarget || texture == currentTarget;
    return g_d3dDevice->SetTexture(stage, none ? nullptr : texture->getD3DTexture());
}

} // namespace Render
