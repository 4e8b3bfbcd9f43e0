#pragma once

#include "platform/d3d9/d3d9.h"

namespace d3d9rt {

// GetDevice of a resource: the device with a new reference in *target.
inline HRESULT handOutDevice(IDirect3DDevice9& device, IDirect3DDevice9** target)
{
    if (target == nullptr)
        return D3DERR_INVALIDCALL;
    device.AddRef();
    *target = &device;
    return D3D_OK;
}

} // namespace d3d9rt
