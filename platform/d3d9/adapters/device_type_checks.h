#pragma once

// The format and multisample checks of one device type on one adapter, answered from the
// adapter's description the way a driver answers them.

#include "platform/d3d9/adapters/adapter_description.h"

namespace d3d9rt {

// The FOURCC whose format query a driver answers when it offers hardware instancing.
inline constexpr D3DFORMAT instancingFormat = static_cast<D3DFORMAT>(MAKEFOURCC('I', 'N', 'S', 'T'));

class DeviceTypeChecks {
public:
    DeviceTypeChecks(const AdapterDescription& adapter, const DeviceTypeDescription& device)
        : adapter_(adapter), device_(device)
    {
    }

    const AdapterDescription& adapter() const { return adapter_; }
    const DeviceTypeDescription& device() const { return device_; }

    HRESULT checkDeviceType(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat, BOOL windowed) const;
    HRESULT checkDeviceFormat(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) const;
    HRESULT checkDepthStencilMatch(D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) const;
    HRESULT checkMultiSampleType(D3DFORMAT surfaceFormat, D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels) const;

    // Whether the adapter has a display mode of this format.
    bool hasModesOf(D3DFORMAT format) const;

private:
    bool rendersTo(D3DFORMAT format) const;

    const AdapterDescription& adapter_;
    const DeviceTypeDescription& device_;
};

} // namespace d3d9rt
