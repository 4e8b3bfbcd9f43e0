// Depth surfaces sized like render targets, the viewport and clearing.

#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "render/device/device_surfaces.h"

namespace Render {

IDirect3DSurface9* depthSurfaceFor(IDirect3DSurface9* renderTarget)
{
    detail::DeviceLayerState& s = detail::state();
    D3DSURFACE_DESC desc{};
    renderTarget->GetDesc(&desc);
    // An entry matches on width and height alone, so render targets of one size share a depth
    // surface whatever their colour formats.
    for (int i = 0; i < s.depthSurfaceCount; ++i) {
        const DepthSurfaceEntry& entry = s.depthSurfaces[i];
        if (entry.width == desc.Width && entry.height == desc.Height)
            return entry.surface;
    }
    if (s.depthSurfaceCount == detail::depthTableCapacity) {
        if (!s.depthTableFullLogged)
            QEL::logLine("ERROR", "Too many depth surface sizes");
        s.depthTableFullLogged = true;
        return nullptr;
    }
    // The entry is counted before its surface exists. If creation fails, it stays with a null
    // surface, and later requests for that size return null without another attempt until
    // releaseSurfaces empties the table.
    DepthSurfaceEntry& entry = s.depthSurfaces[s.depthSurfaceCount++];
    entry.width = desc.Width;
    entry.height = desc.Height;
    entry.surface = nullptr;
    // TRUE asks for a discardable surface: its depth contents are not kept once another depth
    // surface is set.
    g_d3dDevice->CreateDepthStencilSurface(desc.Width, desc.Height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                           &entry.surface, nullptr);
    return entry.surface;
}

bool setViewport(const Viewport* viewport)
{
    const D3DVIEWPORT9 view{viewport->x,      viewport->y,    viewport->width,
                            viewport->height, viewport->minZ, viewport->maxZ};
    return SUCCEEDED(g_d3dDevice->SetViewport(&view));
}

bool getViewport(Viewport* viewport)
{
    D3DVIEWPORT9 view{};
    if (FAILED(g_d3dDevice->GetViewport(&view))) {
        *viewport = {};
        return false;
    }
    *viewport = {view.X, view.Y, view.Width, view.Height, view.MinZ, view.MaxZ};
    return true;
}

// With no rectangles the clear covers the current viewport, so set that first. Depth goes to 1.0,
// the far end, and stencil to 0; flags choose which of the buffers are touched.
HRESULT clear(D3DCOLOR colour, unsigned flags)
{
    return g_d3dDevice->Clear(0, nullptr, flags, colour, 1.0f, 0);
}

} // namespace Render
