/*
 * Keeps the device layer's surfaces and capabilities in one record, which refreshDeviceState
 * fills, releaseSurfaces empties of surfaces, and the getters and depthSurfaceFor read through
 * state().
 */
#pragma once

// The device layer's process-wide surfaces and capabilities, shared by its files.

#include "render/device/render_device.h"

#include <array>

namespace Render::detail {

inline constexpr int depthTableCapacity = 16;

struct DeviceLayerState {
    IDirect3DSurface9* backBuffer = nullptr;
    D3DSURFACE_DESC backBufferDesc{};
    IDirect3DSurface9* defaultDepth = nullptr;
    std::uint32_t vertexShaderVersion = 0;
    std::uint32_t pixelShaderVersion = 0;
    std::uint32_t renderTargetCount = 0;
    bool instancing = false;
    bool depthTextures = false;
    // Entries below this count are in use; the rest are ignored.
    int depthSurfaceCount = 0;
    std::array<DepthSurfaceEntry, depthTableCapacity> depthSurfaces{};
    bool depthTableFullLogged = false;
};

DeviceLayerState& state();

} // namespace Render::detail
