#pragma once

// What a runtime offers: its adapters, their display modes, and for each device type the caps,
// the formats and multisample types it accepts and the failures it is told to give.
// Filled from the display or from an adapter description file.

#include "platform/d3d9/d3d9_structs.h"

#include <string>
#include <vector>

namespace d3d9rt {

struct MultiSampleDescription {
    D3DMULTISAMPLE_TYPE type;
    DWORD qualityLevels;
    std::vector<D3DFORMAT> formats; // formats that accept the type; empty: every format
};

struct DeviceTypeDescription {
    D3DDEVTYPE type;
    D3DCAPS9 caps;
    bool windowed = true;           // renders into a window
    HRESULT createResult = D3D_OK;  // what CreateDevice gives once the arguments are valid
    std::vector<D3DFORMAT> backBufferFormats;
    std::vector<D3DFORMAT> depthFormats;
    std::vector<D3DFORMAT> renderTargetFormats;
    std::vector<D3DFORMAT> textureFormats;
    std::vector<D3DFORMAT> depthTextureFormats; // depth formats a texture can have
    bool instancing = false;                    // answers the format query of the FOURCC 'INST'
    std::vector<MultiSampleDescription> multiSampleTypes; // besides D3DMULTISAMPLE_NONE
};

struct AdapterDescription {
    std::string description;
    std::string driver;
    DWORD vendorId = 0;
    DWORD deviceId = 0;
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop{};
    std::vector<DeviceTypeDescription> devices;

    const DeviceTypeDescription* device(D3DDEVTYPE type) const;
    DeviceTypeDescription* device(D3DDEVTYPE type);
};

struct RuntimeDescription {
    bool available = true; // false: Direct3DCreate9 gives null
    std::vector<AdapterDescription> adapters;
};

// A device type as a current driver offers it, before a description changes it.
DeviceTypeDescription defaultDeviceType(D3DDEVTYPE type, UINT adapterOrdinal);

} // namespace d3d9rt
