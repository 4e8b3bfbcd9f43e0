#pragma once

// What the image functions ask of the device: its largest texture and the formats it takes.

#include "platform/d3dx9/d3dx9_types.h"

namespace d3dximage {

struct DeviceSupport {
    UINT maxWidth = 0;
    UINT maxHeight = 0;

    // The device's limits; false when its caps cannot be read.
    bool read(IDirect3DDevice9& device);
    // The format itself when the device takes it for that use, else the nearest it takes
    // (A8R8G8B8 or X8R8G8B8, by whether the format has alpha).
    D3DFORMAT nearestFormat(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE type) const;

private:
    IDirect3DDevice9* device_ = nullptr;
    D3DCAPS9 caps_{};
};

// The format of a file's pixels when the caller asks for none (D3DFMT_UNKNOWN or D3DX_DEFAULT).
D3DFORMAT requestedOrFileFormat(D3DFORMAT requested, D3DFORMAT file);

} // namespace d3dximage
