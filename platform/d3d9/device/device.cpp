/*
 * Carries out the calls of a Direct3D 9 device on state held in memory. Creation builds the device
 * and then its swap chain; a successful Reset replaces the swap chain and returns bindings,
 * states, draw state and shaders to their starting point together. State and draw calls are mostly
 * handed on to states_ and drawState_, while surfaces are given out with a reference the caller
 * has to release. Where a method here asks takeFailure, it does so before changing anything, so an
 * injected failure has no effect beyond its code, except in Reset, which also marks the device as
 * not reset.
 */
#include "platform/d3d9/device/device.h"

#include "platform/d3d9/device/present_parameters.h"
#include "platform/d3d9/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace d3d9rt {

// Leaves the device without a swap chain, so it is not ready for use until create has added one.
// states_ is told about the automatic depth buffer because the Direct3D 9 default of D3DRS_ZENABLE
// depends on it.
Device::Device(IDirect3D9& direct3d, const DeviceTypeChecks& checks, HWND focusWindow, DWORD behaviorFlags,
               const D3DPRESENT_PARAMETERS& params)
    : direct3d_(direct3d), checks_(checks), focusWindow_(focusWindow), behaviorFlags_(behaviorFlags),
      params_(params), states_(params.EnableAutoDepthStencil != FALSE)
{
    // Keeps the Direct3D object alive as long as the device; the destructor gives this reference
    // back.
    direct3d_.AddRef();
}

// Expects parameters that were already accepted: nothing is checked here, and backBuffers[0] is
// bound as the render target, so there has to be at least one back buffer. The output pointer is
// written only on success.
HRESULT Device::create(IDirect3D9& direct3d, const DeviceTypeChecks& checks, HWND focusWindow, DWORD behaviorFlags,
                       const D3DPRESENT_PARAMETERS& params, IDirect3DDevice9** device)
{
    // The nothrow form turns lack of memory into a result code, since callers of this interface
    // expect an HRESULT and no exception.
    Device* created = new (std::nothrow) Device(direct3d, checks, focusWindow, behaviorFlags, params);
    if (created == nullptr)
        return E_OUTOFMEMORY;
    std::optional<SwapChain> swapChain = created->makeSwapChain(params);
    if (!swapChain) {
        // Goes through Release and not delete, so the object ends the way a device given to a
        // caller does and its destructor returns the reference on direct3d_.
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    created->swapChain_ = std::move(*swapChain);
    // The bindings take plain pointers to surfaces the swap chain owns, so they have to be set
    // again whenever swapChain_ is replaced.
    created->bindings_.reset(created->swapChain_.backBuffers[0].get(), created->swapChain_.depthStencil.get());
    *device = created;
    return D3D_OK;
}

// Builds the whole chain in a local object and leaves the device's current one alone. If a surface
// can't be made, the surfaces built so far go away with the local object and the caller gets
// nothing.
std::optional<Device::SwapChain> Device::makeSwapChain(const D3DPRESENT_PARAMETERS& params)
{
    SwapChain swapChain;
    const D3DSURFACE_DESC backBuffer{params.BackBufferFormat, D3DRTYPE_SURFACE,         D3DUSAGE_RENDERTARGET,
                                     D3DPOOL_DEFAULT,         params.MultiSampleType,   params.MultiSampleQuality,
                                     params.BackBufferWidth,  params.BackBufferHeight};
    const bool lockableBackBuffer = (params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    // Slots from BackBufferCount upwards stay null, so code that walks the whole array has to test
    // for that.
    for (UINT i = 0; i < params.BackBufferCount; ++i) {
        swapChain.backBuffers[i] = Surface::createForDevice(*this, backBuffer, lockableBackBuffer);
        if (!swapChain.backBuffers[i])
            return std::nullopt;
    }
    // Without an automatic depth buffer the pointer stays null, which later makes
    // GetDepthStencilSurface answer D3DERR_NOTFOUND. Otherwise it shares size and multisampling
    // with the back buffers, as surfaces used together must.
    if (params.EnableAutoDepthStencil) {
        const D3DSURFACE_DESC depth{params.AutoDepthStencilFormat, D3DRTYPE_SURFACE,       D3DUSAGE_DEPTHSTENCIL,
                                    D3DPOOL_DEFAULT,               params.MultiSampleType, params.MultiSampleQuality,
                                    params.BackBufferWidth,        params.BackBufferHeight};
        // Among the depth formats, only D3DFMT_D16_LOCKABLE asks for a lockable surface here; the
        // back buffers take theirs from a present flag.
        swapChain.depthStencil =
            Surface::createForDevice(*this, depth, params.AutoDepthStencilFormat == D3DFMT_D16_LOCKABLE);
        if (!swapChain.depthStencil)
            return std::nullopt;
    }
    return swapChain;
}

bool Device::SwapChain::isReferenced() const
{
    // The null test covers unused back buffer slots and a missing depth buffer, which count as not
    // referenced.
    const auto referenced = [](const Surface::DeviceOwned& surface) { return surface && surface->isReferenced(); };
    return std::any_of(backBuffers.begin(), backBuffers.end(), referenced) || referenced(depthStencil);
}

// Shared end of the surface getters. The target is written even when there is no surface, so the
// caller then sees null along with D3DERR_NOTFOUND. The getters test the target pointer first, as
// it is not tested here.
HRESULT Device::giveOut(Surface* surface, IDirect3DSurface9** target)
{
    *target = surface;
    if (surface == nullptr)
        return D3DERR_NOTFOUND;
    surface->AddRef();
    return D3D_OK;
}

Device::~Device()
{
    direct3d_.Release();
}

HRESULT Device::TestCooperativeLevel()
{
    return cooperativeLevel_;
}

HRESULT Device::GetDirect3D(IDirect3D9** ppD3D9)
{
    if (ppD3D9 == nullptr)
        return D3DERR_INVALIDCALL;
    // The caller owns this reference and has to release it.
    direct3d_.AddRef();
    *ppD3D9 = &direct3d_;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (pCaps == nullptr)
        return D3DERR_INVALIDCALL;
    *pCaps = checks_.device().caps;
    return D3D_OK;
}

// Takes a copy of the pixels, so the bitmap can be changed or released afterwards. Any failure
// leaves the previous cursor in place.
HRESULT Device::SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap)
{
    if (pCursorBitmap == nullptr)
        return D3DERR_INVALIDCALL;
    // The cast relies on the surface being one of this runtime's own; the check of its device
    // comes only after it.
    const Surface& bitmap = *static_cast<Surface*>(pCursorBitmap);
    const D3DSURFACE_DESC& desc = bitmap.desc();
    // has_single_bit is false for 0, so empty images are refused along with sizes such as 48. For
    // a 32 by 32 image the hot spot may be 0 to 31 on each axis.
    if (&bitmap.device() != this || bitmap.isLocked() || desc.Format != D3DFMT_A8R8G8B8 ||
        !std::has_single_bit(desc.Width) || !std::has_single_bit(desc.Height) || XHotSpot >= desc.Width ||
        YHotSpot >= desc.Height || desc.Width > params_.BackBufferWidth || desc.Height > params_.BackBufferHeight)
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::SetCursorProperties); FAILED(failure))
        return failure;
    // Widening to size_t before multiplying keeps the product from wrapping in 32 bits.
    std::unique_ptr<DWORD[]> pixels(new (std::nothrow) DWORD[std::size_t{desc.Width} * desc.Height]);
    if (!pixels)
        return E_OUTOFMEMORY;
    // Copies row by row because the copy is packed tight whatever the spacing of the surface's
    // rows: at width 32, row 2 starts at pixel 64.
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(pixels.get() + std::size_t{y} * desc.Width, bitmap.row(y), std::size_t{desc.Width} * sizeof(DWORD));
    cursor_ = {XHotSpot, YHotSpot, desc.Width, desc.Height, std::move(pixels)};
    return D3D_OK;
}

// Runs as a chain of steps that each need the one before to have succeeded, then swaps everything
// in at once. Up to that point the old swap chain, bindings and states are untouched. The cursor
// and the present count survive a reset.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (pPresentationParameters == nullptr)
        return D3DERR_INVALIDCALL;
    // A lost device has to be regained first. Returning here keeps it lost and leaves an armed
    // failure waiting for a later Reset.
    if (cooperativeLevel_ == D3DERR_DEVICELOST)
        return D3DERR_DEVICELOST;
    HRESULT result = takeFailure(d3d9_test::Call::Reset);
    // Default-pool resources and referenced swap chain surfaces would outlive the buffers being
    // replaced, so the program has to release them before it resets.
    if (SUCCEEDED(result) && (defaultPoolResources_ > 0 || swapChain_.isReferenced()))
        result = D3DERR_INVALIDCALL;
    if (SUCCEEDED(result))
        result = acceptPresentParameters(checks_, focusWindow_, *pPresentationParameters);
    std::optional<SwapChain> swapChain;
    if (SUCCEEDED(result)) {
        // The new chain is made while the old one still exists, so running out of memory costs the
        // device nothing it had.
        swapChain = makeSwapChain(*pPresentationParameters);
        if (!swapChain)
            result = D3DERR_OUTOFVIDEOMEMORY;
    }
    if (FAILED(result)) {
        // A failed reset leaves the device waiting for the next one.
        cooperativeLevel_ = D3DERR_DEVICENOTRESET;
        return result;
    }
    // No step fails from here on. The move drops the old surfaces, so the bindings have to be
    // pointed at the new ones right after it.
    swapChain_ = std::move(*swapChain);
    bindings_.reset(swapChain_.backBuffers[0].get(), swapChain_.depthStencil.get());
    params_ = *pPresentationParameters;
    states_.reset(params_.EnableAutoDepthStencil != FALSE);
    drawState_.reset();
    shaders_.reset();
    // A scene left open does not carry over; the next BeginScene succeeds.
    inScene_ = false;
    cooperativeLevel_ = D3D_OK;
    ++resetCount_;
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                              IDirect3DSurface9** ppBackBuffer)
{
    // The index is checked against the count in use, which keeps null slots out of reach: with two
    // back buffers, 0 and 1 are valid and 2 is refused.
    if (ppBackBuffer == nullptr || iSwapChain != 0 || iBackBuffer >= params_.BackBufferCount ||
        Type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    return giveOut(swapChain_.backBuffers[iBackBuffer].get(), ppBackBuffer);
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND, const RGNDATA*)
{
    // Partial presents are accepted only with the copy swap effect.
    if ((pSourceRect != nullptr || pDestRect != nullptr) && params_.SwapEffect != D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::Present); FAILED(failure))
        return failure;
    // A device waiting for Reset also answers D3DERR_DEVICELOST here; TestCooperativeLevel is what
    // tells the two conditions apart.
    if (cooperativeLevel_ != D3D_OK)
        return D3DERR_DEVICELOST;
    ++presentCount_;
    return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    // The managed pool is refused because it is not among the three listed.
    if (ppSurface == nullptr || pSharedHandle != nullptr || Width == 0 || Height == 0 ||
        (Pool != D3DPOOL_DEFAULT && Pool != D3DPOOL_SYSTEMMEM && Pool != D3DPOOL_SCRATCH) || isDepthFormat(Format))
        return D3DERR_INVALIDCALL;
    // Scratch memory takes any format; surfaces the device works with need one the driver offers.
    if (Pool != D3DPOOL_SCRATCH &&
        FAILED(checks_.checkDeviceFormat(checks_.adapter().desktop.Format, 0, D3DRTYPE_SURFACE, Format)))
        return D3DERR_INVALIDCALL;
    // Asked only after the arguments have passed, so an invalid call does not use up an armed
    // failure.
    if (const HRESULT failure = takeFailure(d3d9_test::Call::CreateOffscreenPlainSurface); FAILED(failure))
        return failure;
    const D3DSURFACE_DESC desc{Format, D3DRTYPE_SURFACE, 0, Pool, D3DMULTISAMPLE_NONE, 0, Width, Height};
    return Surface::create(*this, desc, ppSurface);
}

HRESULT Device::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    // Two limits apply: the caps say what the described adapter offers, and maxRenderTargets what
    // the bindings have room for. An index within both but with nothing bound gives
    // D3DERR_NOTFOUND.
    if (ppRenderTarget == nullptr || RenderTargetIndex >= checks_.device().caps.NumSimultaneousRTs ||
        RenderTargetIndex >= DeviceBindings::maxRenderTargets)
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::GetRenderTarget); FAILED(failure))
        return failure;
    return giveOut(bindings_.renderTargets[RenderTargetIndex], ppRenderTarget);
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    if (ppZStencilSurface == nullptr)
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::GetDepthStencilSurface); FAILED(failure))
        return failure;
    return giveOut(bindings_.depthStencil, ppZStencilSurface);
}

// Scenes don't nest: a second BeginScene without an EndScene is refused and leaves the first one
// open.
HRESULT Device::BeginScene()
{
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    return pMatrix == nullptr ? D3DERR_INVALIDCALL : states_.setTransform(State, *pMatrix);
}

// A pure device refuses to read back state, here and in the getters for material, render, texture
// stage and sampler states. The null test comes first, so the pointer is not dereferenced when it
// fails.
HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix)
{
    return pMatrix == nullptr || isPure() ? D3DERR_INVALIDCALL : states_.transform(State, *pMatrix);
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* pMaterial)
{
    if (pMaterial == nullptr)
        return D3DERR_INVALIDCALL;
    states_.setMaterial(*pMaterial);
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* pMaterial)
{
    if (pMaterial == nullptr || isPure())
        return D3DERR_INVALIDCALL;
    *pMaterial = states_.material();
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    return states_.setRenderState(State, Value);
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    return pValue == nullptr || isPure() ? D3DERR_INVALIDCALL : states_.renderState(State, *pValue);
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    return pValue == nullptr || isPure() ? D3DERR_INVALIDCALL : states_.textureStageState(Stage, Type, *pValue);
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    return states_.setTextureStageState(Stage, Type, Value);
}

HRESULT Device::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    return pValue == nullptr || isPure() ? D3DERR_INVALIDCALL : states_.samplerState(Sampler, Type, *pValue);
}

HRESULT Device::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    return states_.setSamplerState(Sampler, Type, Value);
}

// Arguments pass through unchecked; the result is whatever createVertexBuffer decides.
HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    return createVertexBuffer(*this, Length, Usage, FVF, Pool, ppVertexBuffer, pSharedHandle);
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle)
{
    return createIndexBuffer(*this, Length, Usage, Format, Pool, ppIndexBuffer, pSharedHandle);
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                        IDirect3DVertexDeclaration9** ppDecl)
{
    return VertexDeclaration::create(*this, pVertexElements, ppDecl);
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl)
{
    return drawState_.setVertexDeclaration(pDecl);
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                UINT Stride)
{
    return drawState_.setStreamSource(StreamNumber, pStreamData, OffsetInBytes, Stride);
}

HRESULT Device::SetStreamSourceFreq(UINT StreamNumber, UINT Setting)
{
    return drawState_.setStreamSourceFreq(StreamNumber, Setting);
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    return drawState_.setIndices(pIndexData);
}

// Takes no buffers as arguments: the declaration and streams come from earlier calls that went to
// the same drawState_.
HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount)
{
    return drawState_.drawPrimitive(PrimitiveType, StartVertex, PrimitiveCount);
}

// BaseVertexIndex is signed and is added to each index read, so index 3 with a base of 100 fetches
// vertex 103. MinVertexIndex is relative to that base.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                     UINT NumVertices, UINT startIndex, UINT primCount)
{
    return drawState_.drawIndexedPrimitive(PrimitiveType, BaseVertexIndex, MinVertexIndex, NumVertices, startIndex,
                                           primCount);
}

// Combines the plan for all devices with the failure armed on this device, which wins when both
// apply.
HRESULT Device::takeArmedFailure(d3d9_test::Call call)
{
    // Asked first and in every case, so the plan counts this call even if the device's own failure
    // is returned. After two allowed successes and one failure, the third counted call gets the
    // code.
    const HRESULT planned = callFailures.nextCallFailure(static_cast<int>(call));
    HRESULT& armed = failures_[static_cast<std::size_t>(call)];
    // The exchange disarms the failure as it is read, so it strikes once.
    return armed == D3D_OK ? planned : std::exchange(armed, D3D_OK);
}

// Has to be matched by resourceDestroyed with the same pool, or the count stays above zero and
// Reset keeps refusing. Other pools are ignored because their contents survive a reset.
void Device::resourceCreated(D3DPOOL pool)
{
    if (pool == D3DPOOL_DEFAULT)
        ++defaultPoolResources_;
}

void Device::resourceDestroyed(D3DPOOL pool)
{
    if (pool == D3DPOOL_DEFAULT)
        --defaultPoolResources_;
}

d3d9_test::Cursor Device::cursor() const
{
    d3d9_test::Cursor cursor;
    // No pixels means no cursor was ever set; the result then keeps its defaults, with set false.
    if (!cursor_.pixels)
        return cursor;
    cursor.set = true;
    cursor.hotSpotX = cursor_.hotSpotX;
    cursor.hotSpotY = cursor_.hotSpotY;
    cursor.width = cursor_.width;
    cursor.height = cursor_.height;
    cursor.pixels.assign(cursor_.pixels.get(), cursor_.pixels.get() + std::size_t{cursor_.width} * cursor_.height);
    return cursor;
}

} // namespace d3d9rt
