#pragma once

// The framework's inventory of what the Direct3D runtime offers under the application's
// minimums: adapters with their display modes, their device types, and for each device type
// the format configurations with what each allows.

#include "d3dapp/growable_array.h"
#include "platform/d3d9/d3d9.h"

#include <memory>

// How a device processes vertices; the numbers are those of the start settings.
enum VertexProcessingKind : std::uint32_t {
    softwareVertexProcessing = 0,
    mixedVertexProcessing = 1,
    hardwareVertexProcessing = 2,
    pureHardwareVertexProcessing = 3,
};

// A depth-stencil format that cannot be combined with a multisample type.
struct DepthStencilMultiSampleConflict {
    D3DFORMAT depthStencilFormat;
    D3DMULTISAMPLE_TYPE multiSampleType;
};

// One adapter format, back-buffer format and window state of a device type.
struct FormatConfig {
    UINT adapterOrdinal = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
    bool windowed = false;
    GrowableArray depthStencilFormats{GrowableArray::values, sizeof(D3DFORMAT)};
    GrowableArray multiSampleTypes{GrowableArray::values, sizeof(D3DMULTISAMPLE_TYPE)};
    // Entry i is the quality-level count of multisample type i.
    GrowableArray multiSampleQualities{GrowableArray::values, sizeof(DWORD)};
    GrowableArray invalidPairs{GrowableArray::values, sizeof(DepthStencilMultiSampleConflict)};
    GrowableArray vertexProcessingKinds{GrowableArray::values, sizeof(VertexProcessingKind)};
    GrowableArray presentIntervals{GrowableArray::values, sizeof(UINT)};
};

// A device type of an adapter; owns its configurations.
struct DeviceEntry {
    ~DeviceEntry();

    UINT adapterOrdinal = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    D3DCAPS9 caps{};
    GrowableArray configs{GrowableArray::pointers, 0}; // FormatConfig*
};

// An adapter; owns its device entries.
struct AdapterEntry {
    ~AdapterEntry();

    UINT adapterOrdinal = 0;
    D3DADAPTER_IDENTIFIER9 identifier{};
    GrowableArray displayModes{GrowableArray::values, sizeof(D3DDISPLAYMODE)}; // sorted
    GrowableArray devices{GrowableArray::pointers, 0};                         // DeviceEntry*
};

class CDeviceCatalog {
public:
    CDeviceCatalog() = default;
    ~CDeviceCatalog();
    CDeviceCatalog(const CDeviceCatalog&) = delete;
    CDeviceCatalog& operator=(const CDeviceCatalog&) = delete;

    // Builds the tree from the process-wide Direct3D object, which must exist. Once per catalog.
    // E_OUTOFMEMORY when memory runs out; what was linked in by then stays until destruction.
    HRESULT build();

    UINT adapterCount() const { return adapters ? adapters->count() : 0; }
    AdapterEntry* adapter(UINT index) const { return adapters->pointer<AdapterEntry>(index); }

    UINT minimumWidth = 640;
    UINT minimumHeight = 480;
    UINT minimumColorBits = 5;
    UINT minimumAlphaBits = 5;
    UINT minimumDepthBits = 15;
    UINT minimumStencilBits = 0;

private:
    HRESULT addAdapter(IDirect3D9& d3d, UINT ordinal, GrowableArray& adapterFormats);
    HRESULT addAllowedFormats();
    HRESULT addDisplayModes(IDirect3D9& d3d, AdapterEntry& adapter, GrowableArray& adapterFormats) const;
    HRESULT addDevices(IDirect3D9& d3d, AdapterEntry& adapter, const GrowableArray& adapterFormats) const;
    HRESULT addFormatConfigs(IDirect3D9& d3d, DeviceEntry& device, const GrowableArray& adapterFormats) const;
    // Fills the lists of a new configuration: S_FALSE when a list that may not be empty is.
    HRESULT fillConfig(IDirect3D9& d3d, const DeviceEntry& device, FormatConfig& config) const;
    HRESULT addDepthStencilFormats(IDirect3D9& d3d, FormatConfig& config) const;
    static HRESULT addMultiSampleTypes(IDirect3D9& d3d, FormatConfig& config);
    static HRESULT addInvalidPairs(IDirect3D9& d3d, FormatConfig& config);
    static HRESULT addVertexProcessingKinds(const D3DCAPS9& caps, FormatConfig& config);
    static HRESULT addPresentIntervals(const D3DCAPS9& caps, FormatConfig& config);

    std::unique_ptr<GrowableArray> adapters;       // AdapterEntry*
    std::unique_ptr<GrowableArray> allowedFormats; // D3DFORMAT
};
