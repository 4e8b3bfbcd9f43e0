/*
 * Supplies the lookup of a device type within an adapter and the default description of a device
 * type. The description parser appends the result of defaultDeviceType to an adapter's devices,
 * may find it again through the non-const lookup, and then overwrites single fields of it.
 */
#include "platform/d3d9/adapters/adapter_description.h"

#include "platform/d3d9/adapters/default_caps.h"

#include <algorithm>

namespace d3d9rt {
namespace {

// The caller names Device, so one body serves both the const and the mutable lookup. The first
// entry of the type wins; the pointer goes into the vector and is no longer valid once the vector
// reallocates.
template <class Device, class Devices>
Device* findDevice(Devices& devices, D3DDEVTYPE type)
{
    auto found = std::find_if(devices.begin(), devices.end(), [type](const auto& d) { return d.type == type; });
    return found == devices.end() ? nullptr : &*found;
}

} // namespace

const DeviceTypeDescription* AdapterDescription::device(D3DDEVTYPE type) const
{
    return findDevice<const DeviceTypeDescription>(devices, type);
}

DeviceTypeDescription* AdapterDescription::device(D3DDEVTYPE type)
{
    return findDevice<DeviceTypeDescription>(devices, type);
}

DeviceTypeDescription defaultDeviceType(D3DDEVTYPE type, UINT adapterOrdinal)
{
    DeviceTypeDescription device;
    device.type = type;
    device.caps = defaultCaps(type, adapterOrdinal);
    device.backBufferFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
    device.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    device.renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10,
                                  D3DFMT_A16B16G16R16F, D3DFMT_R32F};
    device.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5,
                             D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8,       D3DFMT_L8,
                             D3DFMT_A8L8,     D3DFMT_V8U8,     D3DFMT_Q8W8V8U8, D3DFMT_DXT1,
                             D3DFMT_DXT3,     D3DFMT_DXT5,     D3DFMT_A16B16G16R16F, D3DFMT_R32F};
    device.depthTextureFormats = {D3DFMT_D24S8};
    // The empty lists mean that every format accepts the type. The nonmaskable type has quality
    // levels 0 to 3, the other two only level 0.
    device.multiSampleTypes = {{D3DMULTISAMPLE_NONMASKABLE, 4, {}},
                               {D3DMULTISAMPLE_2_SAMPLES, 1, {}},
                               {D3DMULTISAMPLE_4_SAMPLES, 1, {}}};
    return device;
}

} // namespace d3d9rt
