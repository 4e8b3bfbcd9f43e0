/*
 * Implements a surface as a block of pixels whose lifetime follows one of three owners. A caller's
 * surface starts with one reference, holds the device and deletes itself at zero. A device's
 * surface starts at zero and holds the device only while someone outside has a reference; its
 * DeviceOwned handle governs its memory. A container's surface keeps no count of its own and
 * passes AddRef and Release to the container. All three are built by allocate and share the same
 * locking, which allows one lock at a time.
 */
#include "platform/d3d9/surface.h"

#include "platform/d3d9/device/device.h"

#include <new>

namespace d3d9rt {
namespace {

// LockRect only checks the flags against this set; they do not change what it hands out.
constexpr DWORD knownLockFlags = D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK | D3DLOCK_NOOVERWRITE | D3DLOCK_DISCARD;

// Whether the rectangle lies inside the surface, with block-aligned edges for compressed formats.
bool fitsSurface(const RECT& rect, const D3DSURFACE_DESC& desc, const FormatInfo& format)
{
    // Negative edges are refused before the casts to UINT, which would turn them into huge values.
    // Empty rectangles are refused too. For compressed formats left and top must be multiples of
    // 4, because LockRect turns them into block indexes.
    if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom ||
        static_cast<UINT>(rect.right) > desc.Width || static_cast<UINT>(rect.bottom) > desc.Height)
        return false;
    return !format.blockCompressed || (rect.left % 4 == 0 && rect.top % 4 == 0);
}

} // namespace

// Null stands for both a format or size without a layout and a lack of memory, so a caller that
// must tell them apart checks the layout first, as create does.
Surface* Surface::allocate(Device& device, const D3DSURFACE_DESC& desc, bool lockable, Owner owner,
                           IUnknown* container)
{
    const std::optional<SurfaceLayout> layout = surfaceLayout(desc.Format, desc.Width, desc.Height);
    if (!layout)
        return nullptr;
    // Texture levels start undefined, as on a card, so that filling one costs one pass; other
    // surfaces start black.
    std::unique_ptr<BYTE[]> pixels(owner == Owner::container ? new (std::nothrow) BYTE[layout->bytes]
                                                             : new (std::nothrow) BYTE[layout->bytes]());
    if (!pixels)
        return nullptr;
    return new (std::nothrow) Surface(device, desc, *layout, std::move(pixels), lockable, owner, container);
}

HRESULT Surface::create(Device& device, const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface)
{
    if (!surfaceLayout(desc.Format, desc.Width, desc.Height))
        return D3DERR_INVALIDCALL;
    Surface* created = allocate(device, desc, true, Owner::caller);
    if (created == nullptr)
        return desc.Pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    *surface = created;
    return D3D_OK;
}

// The handle is empty when allocate fails, so the caller has to test it.
Surface::DeviceOwned Surface::createForDevice(Device& device, const D3DSURFACE_DESC& desc, bool lockable)
{
    return DeviceOwned(allocate(device, desc, lockable, Owner::device));
}

Surface::DeviceOwned Surface::createForContainer(Device& device, const D3DSURFACE_DESC& desc, bool lockable,
                                                 IUnknown& container)
{
    return DeviceOwned(allocate(device, desc, lockable, Owner::container, &container));
}

Surface::Surface(Device& device, const D3DSURFACE_DESC& desc, SurfaceLayout layout, std::unique_ptr<BYTE[]> pixels,
                 bool lockable, Owner owner, IUnknown* container)
    : device_(device), container_(container), desc_(desc), layout_(layout), pixels_(std::move(pixels)),
      lockable_(lockable), owner_(owner), references_(owner == Owner::caller ? 1 : 0)
{
    // Only a caller's surface takes a device reference and is counted in its pool here; the
    // destructor undoes both under the same condition.
    if (owner_ == Owner::caller) {
        device_.AddRef();
        device_.resourceCreated(desc_.Pool);
    }
}

Surface::~Surface()
{
    // A surface the device owns goes with the device or its swap chain, whose bindings go too.
    if (owner_ != Owner::device)
        device_.forgetBindingsOf(this);
    // Release comes last, as it may end the device that the calls above still use.
    if (owner_ == Owner::caller) {
        device_.resourceDestroyed(desc_.Pool);
        device_.Release();
    }
}

ULONG Surface::AddRef()
{
    if (owner_ == Owner::container)
        return container_->AddRef();
    const ULONG references = ++references_;
    // Going from 0 to 1 takes one device reference for all outside references together; Release
    // gives it back on the way from 1 to 0. The surface can go through this cycle many times.
    if (references == 1 && owner_ == Owner::device)
        device_.AddRef();
    return references;
}

ULONG Surface::Release()
{
    if (owner_ == Owner::container)
        return container_->Release();
    // The count is kept in a local so that it can be returned after the surface itself may be
    // gone.
    const ULONG references = --references_;
    if (references == 0) {
        // Either may end the device, and with it a surface it owns: nothing of this one is used after.
        if (owner_ == Owner::device)
            device_.Release();
        else
            delete this;
    }
    return references;
}

HRESULT Surface::GetDevice(IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr)
        return D3DERR_INVALIDCALL;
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
    // The lookup cannot fail here: allocate builds a surface only after surfaceLayout has found
    // its format in the table.
    const FormatInfo& format = *findFormat(desc_.Format);
    const RECT whole{0, 0, static_cast<LONG>(desc_.Width), static_cast<LONG>(desc_.Height)};
    const RECT& rect = pRect != nullptr ? *pRect : whole;
    if (pLockedRect == nullptr || locked_ || (Flags & ~knownLockFlags) != 0 ||
        !lockable_ || !fitsSurface(rect, desc_, format))
        return D3DERR_INVALIDCALL;
    // Byte offset of the left edge within a row. Left 3 in A8R8G8B8 is 3 * 32 / 8 = 12; left 8 in
    // DXT1 is block 2, so 2 * 64 / 8 = 16.
    const std::size_t column = format.blockCompressed ? std::size_t(rect.left) / 4 * format.bitsPerPixel / 8
                                                      : std::size_t(rect.left) * format.bitsPerPixel / 8;
    // A compressed surface stores one row per 4 lines of pixels, so top 4 starts at row 1. Pitch
    // likewise steps from one row of blocks to the next.
    const UINT firstRow = format.blockCompressed ? UINT(rect.top) / 4 : UINT(rect.top);
    pLockedRect->Pitch = static_cast<INT>(layout_.pitch);
    pLockedRect->pBits = pixels_.get() + std::size_t{firstRow} * layout_.pitch + column;
    locked_ = true;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    // A second UnlockRect in a row fails, since locks do not nest here.
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

} // namespace d3d9rt
