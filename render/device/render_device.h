#pragma once

// The renderer's layer over the framework's Direct3D device (g_d3d, g_d3dDevice): the surfaces
// that depend on the device, the capabilities the renderer needs, depth surfaces sized like render
// targets, viewport, clearing, the gamma ramp, and the callbacks run whenever the device state is
// read again. It is the lowest stage of the renderer and knows no texture: the textures, a stage
// above, set themselves as render targets, depth targets and sampled textures
// (render/resources/texture_targets.h). Everything runs on the device's thread.

#include "platform/d3d9/d3d9.h"

#include <cstdint>

namespace Render {

struct Viewport {
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t width;
    std::uint32_t height;
    float minZ;
    float maxZ;
};

struct DepthSurfaceEntry {
    std::uint32_t width;
    std::uint32_t height;
    IDirect3DSurface9* surface;
};

// Device state.
void refreshDeviceState();
void releaseSurfaces();
// 2 when the device waits for a reset, 1 when it is operational, 0 otherwise (lost).
int checkDevice();
void readCaps();

// Depth surfaces, viewport and clearing.
// The table's depth surface of the render target's size, made on first request; null when the
// table is full or the surface cannot be made. No reference is added for the caller.
IDirect3DSurface9* depthSurfaceFor(IDirect3DSurface9* renderTarget);
bool setViewport(const Viewport* viewport);
// False, with the record zeroed, when the device cannot give its viewport (a pure device).
bool getViewport(Viewport* viewport);
HRESULT clear(D3DCOLOR colour, unsigned flags);

// Gamma.
void setContrast(float contrast);
void setBrightness(float brightness);
float getContrast();
float getBrightness();
void applyGammaRamp();

// Capabilities, valid after refreshDeviceState.
std::uint32_t getVertexShaderVersion();
std::uint32_t getPixelShaderVersion();
std::uint32_t getRenderTargetCount();
bool isInstancingSupported();
bool isDepthTextureSupported();
std::uint32_t getBackBufferWidth();
std::uint32_t getBackBufferHeight();
// The back-buffer and the default depth surface as read by refreshDeviceState (null before or
// after), no reference added.
IDirect3DSurface9* getBackBufferSurface();
IDirect3DSurface9* getDefaultDepthSurface();

// Reset callbacks: at most 64, each once; run in registration order by refreshDeviceState.
struct ResetCallbackNode;
using ResetCallback = void (*)();
// The node holding the function; null, with an error logged, when all 64 are in use.
ResetCallbackNode* addResetCallback(ResetCallback callback);
void removeResetCallback(ResetCallback callback);

} // namespace Render
