/*
 * Points a device's bindings back at its swap chain, maps sampler stages to texture slots, and
 * clears pointers to surfaces and textures that go away, since a binding owns nothing.
 */
#include "platform/d3d9/device/device_bindings.h"

#include "platform/d3d9/surface.h"

#include <algorithm>

namespace d3d9rt {

void DeviceBindings::reset(Surface* backBuffer, Surface* depth)
{
    renderTargets.fill(nullptr);
    renderTargets[0] = backBuffer;
    depthStencil = depth;
    textures.fill(nullptr);
    viewport = backBuffer != nullptr ? viewportOver(*backBuffer) : D3DVIEWPORT9{};
}

D3DVIEWPORT9 DeviceBindings::viewportOver(const Surface& target)
{
    return {0, 0, target.desc().Width, target.desc().Height, 0.0f, 1.0f};
}

int DeviceBindings::textureSlot(DWORD stage)
{
    constexpr DWORD pixelSamplers = 16;
    if (stage < pixelSamplers)
        return static_cast<int>(stage);
    // Vertex samplers follow the sixteen pixel ones: D3DVERTEXTEXTURESAMPLER0 gives 16 and
    // D3DVERTEXTEXTURESAMPLER3 gives 19, the last of the 20 slots.
    if (stage >= D3DVERTEXTEXTURESAMPLER0 && stage <= D3DVERTEXTEXTURESAMPLER3)
        return static_cast<int>(pixelSamplers + stage - D3DVERTEXTEXTURESAMPLER0);
    return -1;
}

void DeviceBindings::forget(const Surface* surface)
{
    // Each matching entry is cleared, not just the first; the const_cast only makes the pointer
    // types match for the comparison.
    std::replace(renderTargets.begin(), renderTargets.end(), const_cast<Surface*>(surface), static_cast<Surface*>(nullptr));
    if (depthStencil == surface)
        depthStencil = nullptr;
}

void DeviceBindings::forget(const IDirect3DBaseTexture9* texture)
{
    std::replace(textures.begin(), textures.end(), const_cast<IDirect3DBaseTexture9*>(texture),
                 static_cast<IDirect3DBaseTexture9*>(nullptr));
}

} // namespace d3d9rt
