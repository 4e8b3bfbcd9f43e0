#pragma once

// The device settings: a windowed and a full-screen half, and which of them is current.

#include "d3dapp/device_catalog.h"

struct DeviceSettingsHalf {
    AdapterEntry* adapter = nullptr;
    DeviceEntry* device = nullptr;
    FormatConfig* config = nullptr;
    D3DDISPLAYMODE displayMode{};
    D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
    D3DMULTISAMPLE_TYPE multiSampleType = D3DMULTISAMPLE_NONE;
    DWORD multiSampleQuality = 0;
    VertexProcessingKind vertexProcessing = softwareVertexProcessing;
    UINT presentInterval = 0;
};

struct DeviceSettings {
    DeviceSettingsHalf& current() { return windowed ? windowedHalf : fullscreenHalf; }
    const DeviceSettingsHalf& current() const { return windowed ? windowedHalf : fullscreenHalf; }
    // Copies the mode into the current half.
    void storeDisplayMode(const D3DDISPLAYMODE& mode) { current().displayMode = mode; }

    bool windowed = false;
    DeviceSettingsHalf windowedHalf;
    DeviceSettingsHalf fullscreenHalf;
};
