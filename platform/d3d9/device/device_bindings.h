#pragma once

// What a device draws with: its render targets, depth-stencil surface, viewport and the
// textures of its sampler stages. A binding holds no reference: an object that goes while
// bound is unbound.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"

#include <array>
#include <vector>

namespace d3d9rt {

class Surface;

struct DeviceBindings {
    static constexpr DWORD maxRenderTargets = 4;

    // Targets back to the swap chain's, no textures, the viewport over the back buffer.
    void reset(Surface* backBuffer, Surface* depth);
    // The viewport over the whole of a render target.
    static D3DVIEWPORT9 viewportOver(const Surface& target);
    // The slot of a sampler stage (pixel samplers 0 to 15, vertex samplers), or -1.
    static int textureSlot(DWORD stage);

    void forget(const Surface* surface);
    void forget(const IDirect3DBaseTexture9* texture);

    std::array<Surface*, maxRenderTargets> renderTargets{};
    Surface* depthStencil = nullptr;
    D3DVIEWPORT9 viewport{};
    std::array<IDirect3DBaseTexture9*, 20> textures{};

    // Records for the test interface, kept while the device records (DrawState::recording).
    std::vector<d3d9_test::ClearRecord> clears;
    std::vector<d3d9_test::StretchRecord> stretches;
};

} // namespace d3d9rt
