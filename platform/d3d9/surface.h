#pragma once

// A surface of a device, its pixels in memory. Locking hands out that memory; what is written
// stays until it is written again.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/format_info.h"
#include "platform/d3d9/ref_counted.h"

#include <memory>

namespace d3d9rt {

class Device;

class Surface final : public RefCounted<IDirect3DSurface9> {
public:
    // A new surface with one reference in *surface; E_OUTOFMEMORY (D3DERR_OUTOFVIDEOMEMORY in
    // the default pool) when its memory cannot be had.
    static HRESULT create(Device& device, const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    const Device& device() const { return device_; }
    const D3DSURFACE_DESC& desc() const { return desc_; }
    bool isLocked() const { return locked_; }
    const BYTE* row(UINT y) const { return pixels_.get() + std::size_t{y} * layout_.pitch; }

private:
    Surface(Device& device, const D3DSURFACE_DESC& desc, SurfaceLayout layout, std::unique_ptr<BYTE[]> pixels);
    ~Surface() override;

    Device& device_;
    const D3DSURFACE_DESC desc_;
    const SurfaceLayout layout_;
    const std::unique_ptr<BYTE[]> pixels_;
    bool locked_ = false;
};

} // namespace d3d9rt
