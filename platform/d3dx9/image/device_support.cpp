/*
 * Reads a device's limits and picks a texture format for it. read must succeed before
 * nearestFormat, which works from the device pointer and caps that read stores; the pointer is
 * kept without adding a reference, so the device must outlive this object.
 */
#include "platform/d3dx9/image/device_support.h"

#include "platform/d3dx9/image/pixel_access.h"

namespace d3dximage {
namespace {

bool hasAlpha(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_L8:
    case D3DFMT_L16:
    case D3DFMT_DXT1:
    case D3DFMT_R32F:
    case D3DFMT_R16F:
        return false;
    default:
        return true;
    }
}

} // namespace

bool DeviceSupport::read(IDirect3DDevice9& device)
{
    if (FAILED(device.GetDeviceCaps(&caps_)))
        return false;
    device_ = &device;
    maxWidth = caps_.MaxTextureWidth;
    maxHeight = caps_.MaxTextureHeight;
    return true;
}

D3DFORMAT DeviceSupport::nearestFormat(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE type) const
{
    IDirect3D9* direct3d = nullptr;
    if (FAILED(device_->GetDirect3D(&direct3d)))
        return format;
    D3DDISPLAYMODE mode{};
    HRESULT taken = direct3d->GetAdapterDisplayMode(caps_.AdapterOrdinal, &mode);
    // Support is asked for against the adapter's current display mode; when that mode cannot be
    // read, taken stays failed and the format is treated as one the device refused.
    if (SUCCEEDED(taken))
        taken = direct3d->CheckDeviceFormat(caps_.AdapterOrdinal, caps_.DeviceType, mode.Format, usage, type, format);
    // GetDirect3D added a reference, which is given back whether or not the check succeeded.
    direct3d->Release();
    // Only formats the pixels can be converted from have a nearest format.
    if (SUCCEEDED(taken) || !canConvert(format))
        return format;
    return hasAlpha(format) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

D3DFORMAT requestedOrFileFormat(D3DFORMAT requested, D3DFORMAT file)
{
    return requested == D3DFMT_UNKNOWN || requested == static_cast<D3DFORMAT>(D3DX_DEFAULT) ? file : requested;
}

} // namespace d3dximage
