/*
 * Backs surfaces with ordinary memory and hands that memory out through locks. create works out
 * the layout and allocates the pixels, then the constructor takes a reference on the device and
 * reports the new resource to it; the destructor undoes both. LockRect turns a rectangle into a
 * pointer into the pixels and sets locked_, which UnlockRect clears, so locks and unlocks have to
 * alternate.
 */
#include "platform/d3d9/surface.h"

#include "platform/d3d9/device.h"

#include <new>

namespace d3d9rt {
namespace {

constexpr DWORD knownLockFlags = D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK | D3DLOCK_NOOVERWRITE | D3DLOCK_DISCARD;

// Whether the rectangle lies inside the surface, with block-aligned edges for compressed formats.
bool fitsSurface(const RECT& rect, const D3DSURFACE_DESC& desc, const FormatInfo& format)
{
    // The order matters: once left and top are known to be non-negative and smaller than right and
    // bottom, the casts to UINT cannot wrap a negative edge into a large value.
    if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom ||
        static_cast<UINT>(rect.right) > desc.Width || static_cast<UINT>(rect.bottom) > desc.Height)
        return false;
    // Left and top have to be multiples of 4 so that LockRect's divisions by 4 are exact: left 8
    // is block 2, while left 6 is refused.
    return !format.blockCompressed || (rect.left % 4 == 0 && rect.top % 4 == 0);
}

} // namespace

HRESULT Surface::create(Device& device, const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface)
{
    const std::optional<SurfaceLayout> layout = surfaceLayout(desc.Format, desc.Width, desc.Height);
    if (!layout)
        return D3DERR_INVALIDCALL;
    const HRESULT noMemory = desc.Pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    // The trailing parentheses zero the pixels. The unique_ptr frees them if the surface object
    // itself cannot be allocated.
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[layout->bytes]());
    if (!pixels)
        return noMemory;
    Surface* created = new (std::nothrow) Surface(device, desc, *layout, std::move(pixels));
    if (created == nullptr)
        return noMemory;
    *surface = created;
    return D3D_OK;
}

Surface::Surface(Device& device, const D3DSURFACE_DESC& desc, SurfaceLayout layout, std::unique_ptr<BYTE[]> pixels)
    : device_(device), desc_(desc), layout_(layout), pixels_(std::move(pixels))
{
    // Keeps the device alive while the surface exists, since device_ is a plain reference.
    device_.AddRef();
    device_.resourceCreated(desc_.Pool);
}

Surface::~Surface()
{
    // The device is told first, because the Release after it may be the one that destroys the
    // device.
    device_.resourceDestroyed(desc_.Pool);
    device_.Release();
}

HRESULT Surface::GetDevice(IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr)
        return D3DERR_INVALIDCALL;
    // The pointer handed out carries its own reference, which the caller has to release.
    device_.AddRef();
    *ppDevice = &device_;
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (pDesc == nullptr)
        return D3DERR_INVALIDCALL;
    *pDesc = desc_;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    const FormatInfo& format = *findFormat(desc_.Format);
    const RECT whole{0, 0, static_cast<LONG>(desc_.Width), static_cast<LONG>(desc_.Height)};
    const RECT& rect = pRect != nullptr ? *pRect : whole;
    // All checks come before any member or output is written, so a refused lock leaves an earlier
    // one intact. A second lock fails even for a different rectangle.
    if (pLockedRect == nullptr || locked_ || (Flags & ~knownLockFlags) != 0 ||
        (desc_.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0 || !fitsSurface(rect, desc_, format))
        return D3DERR_INVALIDCALL;
    // Bytes from the start of a row to the left edge. In an uncompressed format of 32 bits per
    // pixel, left 10 gives 10 * 32 / 8 = 40.
    const std::size_t column = format.blockCompressed ? std::size_t(rect.left) / 4 * format.bitsPerPixel / 8
                                                      : std::size_t(rect.left) * format.bitsPerPixel / 8;
    // A compressed format stores one memory row for 4 pixel rows, so top 8 starts at row 2.
    const UINT firstRow = format.blockCompressed ? UINT(rect.top) / 4 : UINT(rect.top);
    pLockedRect->Pitch = static_cast<INT>(layout_.pitch);
    pLockedRect->pBits = pixels_.get() + std::size_t{firstRow} * layout_.pitch + column;
    locked_ = true;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

} // namespace d3d9rt
