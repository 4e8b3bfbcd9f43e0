#pragma once

// The textures bound to a device's sampler stages: the pixel samplers, the displacement-map
// sampler and the vertex samplers. A bound texture holds a reference until it is replaced, the
// device is reset or the device goes.

#include "platform/d3d9/d3d9.h"

#include <array>

namespace d3d9rt {

class SamplerTextures {
public:
    SamplerTextures() = default;
    ~SamplerTextures() { reset(); }
    SamplerTextures(const SamplerTextures&) = delete;
    SamplerTextures& operator=(const SamplerTextures&) = delete;

    // D3DERR_INVALIDCALL for a stage the device does not have.
    HRESULT set(DWORD stage, IDirect3DBaseTexture9* texture);
    // The texture of the stage, or null (also for a stage the device does not have).
    IDirect3DBaseTexture9* get(DWORD stage) const;
    // Every stage empty.
    void reset();

private:
    std::array<IDirect3DBaseTexture9*, 21> textures_{};
};

} // namespace d3d9rt
