#pragma once

// A surface of a device, its pixels in memory. Locking hands out that memory; what is written
// stays until it is written again.
//
// A surface the caller creates holds a reference on its device from creation to its last
// release, which destroys it. A surface of the device itself (a back buffer, the automatic
// depth buffer) lives as long as the device; it holds a reference on the device only while the
// caller holds references on it. A level of a texture lives as long as the texture, and its
// references are the texture's.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/format_info.h"

#include <atomic>
#include <memory>

namespace d3d9rt {

class Device;

class Surface final : public IDirect3DSurface9 {
public:
    struct Deleter {
        void operator()(Surface* surface) const { delete surface; }
    };
    using DeviceOwned = std::unique_ptr<Surface, Deleter>;

    // A new surface with one reference in *surface; E_OUTOFMEMORY (D3DERR_OUTOFVIDEOMEMORY in
    // the default pool) when its memory cannot be had.
    static HRESULT create(Device& device, const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface);

    // A surface of the device itself, lockable or not; null when its memory cannot be had.
    static DeviceOwned createForDevice(Device& device, const D3DSURFACE_DESC& desc, bool lockable);

    // A level of a texture, counting its references on the container; null when its memory
    // cannot be had.
    static DeviceOwned createForContainer(Device& device, const D3DSURFACE_DESC& desc, bool lockable,
                                          IUnknown& container);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    const Device& device() const { return device_; }
    Device& device() { return device_; }
    const D3DSURFACE_DESC& desc() const { return desc_; }
    bool isLocked() const { return locked_; }
    // Whether the caller holds references on it.
    bool isReferenced() const { return references_ > 0; }
    const BYTE* row(UINT y) const { return pixels_.get() + std::size_t{y} * layout_.pitch; }
    BYTE* row(UINT y) { return pixels_.get() + std::size_t{y} * layout_.pitch; }
    const SurfaceLayout& layout() const { return layout_; }

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

private:
    enum class Owner { caller, device, container };

    Surface(Device& device, const D3DSURFACE_DESC& desc, SurfaceLayout layout, std::unique_ptr<BYTE[]> pixels,
            bool lockable, Owner owner, IUnknown* container);
    ~Surface();
    static Surface* allocate(Device& device, const D3DSURFACE_DESC& desc, bool lockable, Owner owner,
                             IUnknown* container = nullptr);

    Device& device_;
    IUnknown* const container_;
    const D3DSURFACE_DESC desc_;
    const SurfaceLayout layout_;
    const std::unique_ptr<BYTE[]> pixels_;
    const bool lockable_;
    const Owner owner_;
    std::atomic<ULONG> references_;
    bool locked_ = false;
};

} // namespace d3d9rt
