// The device's textures, targets, viewport, clearing, gamma ramp and surface copies.

#include "platform/d3d9/device/device.h"
#include "platform/d3d9/device/gamma_ramps.h"
#include "platform/d3d9/texel_image.h"
#include "platform/d3d9/texture.h"

#include <algorithm>

namespace d3d9rt {
namespace {

// The two usages that make a resource something to render into. checkTexture accepts at most one
// of them on a texture, and then only in the default pool.
constexpr DWORD targetUsages = D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL;
constexpr DWORD clearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;

// An application can cast any integer to D3DPOOL, so the value is compared with the four pools
// instead of being taken as a valid enumerator.
bool isKnownPool(D3DPOOL pool)
{
    return pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED || pool == D3DPOOL_SYSTEMMEM || pool == D3DPOOL_SCRATCH;
}

// The part of the rectangle inside the surface; empty (right <= left) when none is.
RECT clipTo(const RECT& rect, const Surface& surface)
{
    // Takes the larger left and top and the smaller right and bottom. On a surface 100 wide, a
    // rectangle from 120 to 150 becomes left 120, right 100, which isEmpty reports.
    const RECT whole = wholeRect(surface);
    return {std::max(rect.left, whole.left), std::max(rect.top, whole.top), std::min(rect.right, whole.right),
            std::min(rect.bottom, whole.bottom)};
}

// Right and bottom are exclusive. An inverted rectangle counts as empty too, because that is what
// clipTo yields for rectangles that do not overlap.
bool isEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// The area must already lie inside the target, as Clear ensures with clipTo: row and column
// offsets are converted to unsigned without another check. A format without a texel codec leaves
// the pixels as they are, and Clear still succeeds.
void fillColor(Surface& target, const RECT& area, D3DCOLOR color)
{
    const D3DFORMAT format = target.desc().Format;
    if (!hasTexelCodec(format))
        return;
    const Texel texel = texelOf(color);
    const UINT bytes = findFormat(format)->bitsPerPixel / 8;
    for (LONG y = area.top; y < area.bottom; ++y) {
        // Skips the columns left of the area: at 4 bytes a pixel, a left edge of 10 starts 40
        // bytes into the row.
        BYTE* pixel = target.row(static_cast<UINT>(y)) + std::size_t(area.left) * bytes;
        for (LONG x = area.left; x < area.right; ++x, pixel += bytes)
            encodeRow(format, &texel, 1, pixel);
    }
}

// Depth fills the top depth bits of a pixel, stencil its low stencil bits.
void fillDepth(Surface& depth, const RECT& area, DWORD flags, float z, DWORD stencil)
{
    // Both callers' conditions matter here: the area is clipped to the surface, and the format has
    // to be in the format table, since the result is dereferenced unchecked.
    const FormatInfo& format = *findFormat(depth.desc().Format);
    const UINT bytes = format.bitsPerPixel / 8;
    // The shift is done in 64 bits because a format with 32 depth bits would shift a 32-bit one by
    // its full width, which is undefined.
    const std::uint64_t depthMax = (std::uint64_t{1} << format.depthBits) - 1;
    const unsigned depthShift = format.bitsPerPixel - format.depthBits;
    const std::uint64_t stencilMask = (std::uint64_t{1} << format.stencilBits) - 1;
    // Each pixel becomes (old & keep) | set. Starting from all ones and zero, a part whose flag is
    // absent keeps its old bits, so depth and stencil can be cleared separately.
    std::uint64_t keep = ~std::uint64_t{0};
    std::uint64_t set = 0;
    if (flags & D3DCLEAR_ZBUFFER) {
        keep &= ~(depthMax << depthShift);
        // Adding 0.5 rounds to nearest, and double holds products that float would lose. With 24
        // depth bits in a 32-bit pixel, z 0.5 gives 8388608, or 0x800000, stored as 0x80000000. z
        // must be within 0 to 1, which Clear checks, or the value would spill past its bits.
        set |= static_cast<std::uint64_t>(static_cast<double>(z) * static_cast<double>(depthMax) + 0.5) << depthShift;
    }
    if (flags & D3DCLEAR_STENCIL) {
        keep &= ~stencilMask;
        // Stencil bits beyond the format's width are dropped, so 0x1FF on 8 stencil bits writes
        // 0xFF and cannot reach the depth bits.
        set |= stencil & stencilMask;
    }
    for (LONG y = area.top; y < area.bottom; ++y) {
        BYTE* pixel = depth.row(static_cast<UINT>(y)) + std::size_t(area.left) * bytes;
        for (LONG x = area.left; x < area.right; ++x, pixel += bytes) {
            // The pixel is put together byte by byte, lowest byte first, so one loop serves every
            // pixel size up to 8 bytes and needs no aligned access.
            std::uint64_t value = 0;
            for (UINT i = 0; i < bytes; ++i)
                value |= std::uint64_t{pixel[i]} << (8 * i);
            value = (value & keep) | set;
            for (UINT i = 0; i < bytes; ++i)
                pixel[i] = static_cast<BYTE>(value >> (8 * i));
        }
    }
}

} // namespace

// Validates what 2D and cube textures have in common. levels is both input and output: 0 asks for
// the full mip chain and is replaced by its length, so callers must build the texture from the
// updated value.
HRESULT Device::checkTexture(UINT width, UINT height, UINT& levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                             D3DRESOURCETYPE type) const
{
    const D3DCAPS9& caps = checks_.device().caps;
    // Beyond the size limits, this refuses usages other than render target, depth-stencil and
    // dynamic, the first two together, and either of them outside the default pool. A format with
    // no surface layout at this size fails as well.
    if (width == 0 || height == 0 || width > caps.MaxTextureWidth || height > caps.MaxTextureHeight ||
        !isKnownPool(pool) || (usage & ~(targetUsages | D3DUSAGE_DYNAMIC)) != 0 || (usage & targetUsages) == targetUsages ||
        ((usage & targetUsages) != 0 && pool != D3DPOOL_DEFAULT) || !surfaceLayout(format, width, height))
        return D3DERR_INVALIDCALL;
    const UINT fullChain = fullChainLength(width, height);
    if (levels > fullChain)
        return D3DERR_INVALIDCALL;
    if (levels == 0)
        levels = fullChain;
    // Scratch memory takes any format; textures the device samples need one the driver offers.
    if (pool != D3DPOOL_SCRATCH && FAILED(checks_.checkDeviceFormat(adapterFormat(), usage & targetUsages, type, format)))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Yields null both for a null pointer and for a surface of another device. A caller that accepts
// null to unbind must therefore also look at the original pointer. The cast assumes that the
// interface is implemented by Surface.
Surface* Device::ownSurface(IDirect3DSurface9* surface) const
{
    auto* own = static_cast<Surface*>(surface);
    return own != nullptr && &own->device() == this ? own : nullptr;
}

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle)
{
    if (ppTexture == nullptr || pSharedHandle != nullptr)
        return D3DERR_INVALIDCALL;
    if (const HRESULT checked = checkTexture(Width, Height, Levels, Usage, Format, Pool, D3DRTYPE_TEXTURE);
        FAILED(checked))
        return checked;
    // The failure a test has asked for is taken only after the arguments pass, so an invalid call
    // returns its own error and does not use the request up. The other methods here keep the same
    // order.
    if (const HRESULT failure = takeFailure(d3d9_test::Call::CreateTexture); FAILED(failure))
        return failure;
    const D3DSURFACE_DESC top{Format, D3DRTYPE_SURFACE, Usage, Pool, D3DMULTISAMPLE_NONE, 0, Width, Height};
    return Texture::create(*this, {top, Levels, 1}, ppTexture);
}

HRESULT Device::CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DCubeTexture9** ppCubeTexture, HANDLE* pSharedHandle)
{
    // Depth-stencil usage is refused here because checkTexture, shared with 2D textures, would let
    // it through.
    if (ppCubeTexture == nullptr || pSharedHandle != nullptr || (Usage & D3DUSAGE_DEPTHSTENCIL) != 0)
        return D3DERR_INVALIDCALL;
    if (const HRESULT checked = checkTexture(EdgeLength, EdgeLength, Levels, Usage, Format, Pool,
                                             D3DRTYPE_CUBETEXTURE);
        FAILED(checked))
        return checked;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::CreateCubeTexture); FAILED(failure))
        return failure;
    // The edge serves as both width and height, and the 6 passed to create is the number of faces,
    // where a 2D texture passes 1.
    const D3DSURFACE_DESC top{Format, D3DRTYPE_SURFACE, Usage, Pool, D3DMULTISAMPLE_NONE, 0, EdgeLength, EdgeLength};
    return CubeTexture::create(*this, {top, Levels, 6}, ppCubeTexture);
}

HRESULT Device::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                          DWORD MultisampleQuality, BOOL, IDirect3DSurface9** ppSurface,
                                          HANDLE* pSharedHandle)
{
    if (ppSurface == nullptr || pSharedHandle != nullptr || Width == 0 || Height == 0 ||
        FAILED(checks_.checkDeviceFormat(adapterFormat(), D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, Format)))
        return D3DERR_INVALIDCALL;
    DWORD qualityLevels = 0;
    // checkMultiSampleType reports how many quality levels exist, and valid qualities run from 0
    // to one less: with 4 levels, 3 is accepted and 4 refused.
    if (FAILED(checks_.checkMultiSampleType(Format, MultiSample, &qualityLevels)) ||
        MultisampleQuality >= qualityLevels)
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::CreateDepthStencilSurface); FAILED(failure))
        return failure;
    const D3DSURFACE_DESC desc{Format,          D3DRTYPE_SURFACE,   D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT,
                               MultiSample,     MultisampleQuality, Width,                 Height};
    return Surface::create(*this, desc, ppSurface);
}

HRESULT Device::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget)
{
    Surface* target = ownSurface(pRenderTarget);
    // Target 0 can be replaced but not unbound, while null clears any other index. The limit is
    // the smaller of the driver's count and the size of the binding array, so the store below
    // stays in range.
    if (RenderTargetIndex >= checks_.device().caps.NumSimultaneousRTs ||
        RenderTargetIndex >= DeviceBindings::maxRenderTargets || (RenderTargetIndex == 0 && target == nullptr) ||
        (pRenderTarget != nullptr && (target == nullptr || (target->desc().Usage & D3DUSAGE_RENDERTARGET) == 0)))
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::SetRenderTarget); FAILED(failure))
        return failure;
    // Replacing target 0 also replaces the viewport, so an application that wants its own must
    // call SetViewport afterwards. Other indices leave it alone.
    bindings_.renderTargets[RenderTargetIndex] = target;
    if (RenderTargetIndex == 0)
        bindings_.viewport = DeviceBindings::viewportOver(*target);
    return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil)
{
    Surface* depth = ownSurface(pNewZStencil);
    // A null argument unbinds the depth buffer. A non-null one that ownSurface turned into null
    // belongs to another device and is refused.
    if (pNewZStencil != nullptr && (depth == nullptr || (depth->desc().Usage & D3DUSAGE_DEPTHSTENCIL) == 0))
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::SetDepthStencilSurface); FAILED(failure))
        return failure;
    bindings_.depthStencil = depth;
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* pViewport)
{
    const Surface* target = bindings_.renderTargets[0];
    // The sums are made in 64 bits, so a huge X plus Width cannot wrap round and appear to fit.
    // The depth tests are written as negated comparisons because a NaN fails every comparison and
    // is thereby refused.
    if (pViewport == nullptr || target == nullptr || pViewport->Width == 0 || pViewport->Height == 0 ||
        std::uint64_t{pViewport->X} + pViewport->Width > target->desc().Width ||
        std::uint64_t{pViewport->Y} + pViewport->Height > target->desc().Height || !(pViewport->MinZ >= 0.0f) ||
        !(pViewport->MaxZ <= 1.0f) || !(pViewport->MinZ <= pViewport->MaxZ))
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::SetViewport); FAILED(failure))
        return failure;
    bindings_.viewport = *pViewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* pViewport)
{
    // A pure device does not answer this query, even with a valid pointer.
    if (pViewport == nullptr || isPure())
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::GetViewport); FAILED(failure))
        return failure;
    *pViewport = bindings_.viewport;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    const int slot = DeviceBindings::textureSlot(Stage);
    if (slot < 0)
        return D3DERR_INVALIDCALL;
    if (pTexture != nullptr) {
        IDirect3DDevice9* owner = nullptr;
        if (FAILED(pTexture->GetDevice(&owner)))
            return D3DERR_INVALIDCALL;
        // GetDevice added a reference that is not wanted, so it is given back at once. Afterwards
        // owner is only compared as an address, not used.
        owner->Release();
        if (owner != this)
            return D3DERR_INVALIDCALL;
    }
    if (const HRESULT failure = takeFailure(d3d9_test::Call::SetTexture); FAILED(failure))
        return failure;
    bindings_.textures[static_cast<std::size_t>(slot)] = pTexture;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    const int slot = DeviceBindings::textureSlot(Stage);
    if (ppTexture == nullptr || slot < 0)
        return D3DERR_INVALIDCALL;
    *ppTexture = bindings_.textures[static_cast<std::size_t>(slot)];
    // The caller receives its own reference and must release it; an empty slot gives null and
    // D3D_OK.
    if (*ppTexture != nullptr)
        (*ppTexture)->AddRef();
    return D3D_OK;
}

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    Surface* depth = bindings_.depthStencil;
    // The order of the tests matters: a missing depth buffer is refused before its format is read
    // for stencil bits. The Z test is written so that NaN fails too, and Z is ignored unless depth
    // is being cleared.
    if (Flags == 0 || (Flags & ~clearFlags) != 0 || (Count > 0 && pRects == nullptr) ||
        ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && depth == nullptr) ||
        ((Flags & D3DCLEAR_STENCIL) != 0 && findFormat(depth->desc().Format)->stencilBits == 0) ||
        ((Flags & D3DCLEAR_ZBUFFER) != 0 && !(Z >= 0.0f && Z <= 1.0f)))
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::Clear); FAILED(failure))
        return failure;
    const D3DVIEWPORT9& view = bindings_.viewport;
    const RECT viewRect{static_cast<LONG>(view.X), static_cast<LONG>(view.Y), static_cast<LONG>(view.X + view.Width),
                        static_cast<LONG>(view.Y + view.Height)};
    // No rectangles means the whole viewport; otherwise each rectangle is cut to it. With a
    // viewport from 0 to 100, a rectangle from 50 to 200 clears 50 to 100. One wholly outside
    // turns out inverted and is skipped by the isEmpty tests below.
    std::vector<RECT> areas;
    if (Count == 0)
        areas.push_back(viewRect);
    for (DWORD i = 0; i < Count; ++i)
        areas.push_back({std::max(pRects[i].x1, viewRect.left), std::max(pRects[i].y1, viewRect.top),
                         std::min(pRects[i].x2, viewRect.right), std::min(pRects[i].y2, viewRect.bottom)});
    for (const RECT& area : areas) {
        if (Flags & D3DCLEAR_TARGET) {
            // Every bound target gets the colour. Each is clipped on its own, because the viewport
            // was fitted to target 0 and the others may be smaller.
            for (Surface* target : bindings_.renderTargets) {
                if (target != nullptr && !isEmpty(clipTo(area, *target)))
                    fillColor(*target, clipTo(area, *target), Color);
            }
        }
        if ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && !isEmpty(clipTo(area, *depth)))
            fillDepth(*depth, clipTo(area, *depth), Flags, Z, Stencil);
    }
    // The record keeps the rectangles as the application passed them, before cutting to the
    // viewport; an empty list stands for the whole viewport.
    if (drawState_.recording())
        bindings_.clears.push_back({std::vector<D3DRECT>(pRects, pRects + Count), Flags, Color, Z, Stencil});
    return D3D_OK;
}

void Device::SetGammaRamp(UINT iSwapChain, DWORD, const D3DGAMMARAMP* pRamp)
{
    // The method returns nothing, so another swap chain or a null ramp is silently ignored. The
    // ramp is stored under the adapter ordinal and is therefore shared by devices on the same
    // adapter.
    if (iSwapChain == 0 && pRamp != nullptr)
        d3d9rt::setGammaRamp(checks_.device().caps.AdapterOrdinal, *pRamp);
}

void Device::GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp)
{
    if (iSwapChain == 0 && pRamp != nullptr)
        *pRamp = d3d9rt::gammaRamp(checks_.device().caps.AdapterOrdinal);
}

HRESULT Device::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestSurface,
                            const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter)
{
    Surface* source = ownSurface(pSourceSurface);
    Surface* dest = ownSurface(pDestSurface);
    // Copying a surface onto itself is refused, and the filter may be none, point or linear, the
    // three lowest values of the enumeration.
    if (source == nullptr || dest == nullptr || source == dest || Filter > D3DTEXF_LINEAR)
        return D3DERR_INVALIDCALL;
    const RECT sourceRect = pSourceRect != nullptr ? *pSourceRect : wholeRect(*source);
    const RECT destRect = pDestRect != nullptr ? *pDestRect : wholeRect(*dest);
    // The copy runs on the card: between default-pool colour surfaces, into a render target or a
    // plain surface.
    const D3DSURFACE_DESC& to = dest->desc();
    // A plain surface is one with no usage that is not a level of a texture, which is why Type is
    // tested along with Usage.
    const bool destAccepts = (to.Usage & D3DUSAGE_RENDERTARGET) != 0 || (to.Usage == 0 && to.Type == D3DRTYPE_SURFACE);
    if (source->isLocked() || dest->isLocked() || source->desc().Pool != D3DPOOL_DEFAULT ||
        to.Pool != D3DPOOL_DEFAULT || !destAccepts || !hasTexelCodec(source->desc().Format) ||
        !hasTexelCodec(to.Format) || !rectInside(sourceRect, *source) || !rectInside(destRect, *dest))
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = takeFailure(d3d9_test::Call::StretchRect); FAILED(failure))
        return failure;
    // The source is read into an image of its own, scaled to the destination size and only then
    // written, so a failed read or scaling leaves the destination untouched. Filters other than
    // linear sample by point.
    const std::optional<TexelImage> read = readTexels(*source, sourceRect);
    const std::optional<TexelImage> scaled =
        read ? read->scaled(static_cast<UINT>(destRect.right - destRect.left),
                            static_cast<UINT>(destRect.bottom - destRect.top),
                            Filter == D3DTEXF_LINEAR ? TexelFilter::linear : TexelFilter::point)
             : std::nullopt;
    if (!scaled)
        return D3DERR_OUTOFVIDEOMEMORY;
    writeTexels(*dest, destRect, *scaled);
    // The rectangles recorded are the resolved ones, so a null rectangle appears as the whole
    // surface.
    if (drawState_.recording())
        bindings_.stretches.push_back({pSourceSurface, sourceRect, pDestSurface, destRect, Filter});
    return D3D_OK;
}

} // namespace d3d9rt
