// Reading the device's surfaces and capabilities, and letting them go around a reset.

#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9.h"
#include "render/device/device_surfaces.h"
#include "render/device/reset_callbacks.h"

namespace Render {
namespace {

// The FOURCC of the driver's hardware instancing: its format query, and the point-size value
// that switches the mode on.
constexpr D3DFORMAT instancingFourCC = static_cast<D3DFORMAT>(MAKEFOURCC('I', 'N', 'S', 'T'));

// Takes the pointer by reference and nulls it, so releasing twice does nothing and the getters
// then return null.
void releaseSurface(IDirect3DSurface9*& surface)
{
    if (surface != nullptr) {
        surface->Release();
        surface = nullptr;
    }
}

} // namespace

namespace detail {

DeviceLayerState& state()
{
    static DeviceLayerState instance;
    return instance;
}

} // namespace detail

// Run after the device is made and again after each reset. Both surface getters add a reference
// that releaseSurfaces gives back, so that must be called before this runs again, or the old
// pointers are overwritten while still held. The capabilities are read before the callbacks run,
// so a callback can already query them.
void refreshDeviceState()
{
    detail::DeviceLayerState& s = detail::state();
    // Without them the back buffer cannot be drawn to again after a target of the renderer's own.
    // A device made without a depth-stencil surface has none to give.
    if (FAILED(g_d3dDevice->GetRenderTarget(0, &s.backBuffer)))
        QEL::logLine("ERROR", "Can't get the back buffer");
    if (s.backBuffer != nullptr)
        s.backBuffer->GetDesc(&s.backBufferDesc);
    if (const HRESULT depth = g_d3dDevice->GetDepthStencilSurface(&s.defaultDepth);
        FAILED(depth) && depth != D3DERR_NOTFOUND)
        QEL::logLine("ERROR", "Can't get the depth-stencil surface");
    readCaps();
    runResetCallbacks();
}

// Must run before a device reset: Direct3D 9 refuses to reset while surfaces such as these are
// still referenced. The depth table restarts at zero entries and refills as depthSurfaceFor is
// asked again. The back-buffer description is kept, so its width and height still answer in
// between.
void releaseSurfaces()
{
    detail::DeviceLayerState& s = detail::state();
    releaseSurface(s.backBuffer);
    releaseSurface(s.defaultDepth);
    for (int i = 0; i < s.depthSurfaceCount; ++i)
        releaseSurface(s.depthSurfaces[i].surface);
    s.depthSurfaceCount = 0;
}

int checkDevice()
{
    const HRESULT level = g_d3dDevice->TestCooperativeLevel();
    if (level == D3DERR_DEVICENOTRESET)
        return 2;
    return SUCCEEDED(level) ? 1 : 0;
}

void readCaps()
{
    detail::DeviceLayerState& s = detail::state();
    D3DCAPS9 caps{};
    g_d3dDevice->GetDeviceCaps(&caps);
    s.vertexShaderVersion = caps.VertexShaderVersion;
    s.pixelShaderVersion = caps.PixelShaderVersion;
    s.renderTargetCount = caps.NumSimultaneousRTs;
    // Shader model 3 devices have instancing built in. Older ones are asked through the driver's
    // format query, and S_OK means the mode exists.
    if (s.vertexShaderVersion >= D3DVS_VERSION(3, 0)) {
        s.instancing = true;
    } else {
        s.instancing = g_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE,
                                                instancingFourCC) == S_OK;
        // A reset puts render states back to their defaults, so the mode has to be switched on
        // again each time; refreshDeviceState does this by calling readCaps.
        if (s.instancing)
            g_d3dDevice->SetRenderState(D3DRS_POINTSIZE, instancingFourCC);
    }
    // Depth texture support is asked against the adapter's current display format, for the same
    // D24S8 format that depthSurfaceFor uses.
    D3DDISPLAYMODE mode{};
    g_d3d->GetAdapterDisplayMode(caps.AdapterOrdinal, &mode);
    s.depthTextures = SUCCEEDED(g_d3d->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, mode.Format,
                                                         D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, D3DFMT_D24S8));
}

std::uint32_t getVertexShaderVersion()
{
    return detail::state().vertexShaderVersion;
}

std::uint32_t getPixelShaderVersion()
{
    return detail::state().pixelShaderVersion;
}

std::uint32_t getRenderTargetCount()
{
    return detail::state().renderTargetCount;
}

bool isInstancingSupported()
{
    return detail::state().instancing;
}

bool isDepthTextureSupported()
{
    return detail::state().depthTextures;
}

// Comes from the stored description, so it is 0 until refreshDeviceState has read a back buffer.
std::uint32_t getBackBufferWidth()
{
    return detail::state().backBufferDesc.Width;
}

std::uint32_t getBackBufferHeight()
{
    return detail::state().backBufferDesc.Height;
}

IDirect3DSurface9* getBackBufferSurface()
{
    return detail::state().backBuffer;
}

IDirect3DSurface9* getDefaultDepthSurface()
{
    return detail::state().defaultDepth;
}

} // namespace Render
