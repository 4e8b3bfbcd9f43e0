/*
 * Implements IDirect3D9 over an adapter list that is moved in once and never changes. Public calls
 * take an adapter ordinal, resolve it through the private lookups, and answer from the description
 * found. The reference-counting base manages the object's lifetime.
 */
#pragma once

// The runtime's Direct3D object: answers for the adapters of its description and creates devices.

#include "platform/d3d9/adapters/adapter_description.h"
#include "platform/d3d9/adapters/device_type_checks.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/ref_counted.h"

#include <optional>

namespace d3d9rt {

class Direct3D9 final : public RefCounted<IDirect3D9> {
public:
    // Takes the list by value so that a caller can move it in without copying the descriptions. A
    // position in the list is the ordinal that callers use.
    explicit Direct3D9(std::vector<AdapterDescription> adapters) : adapters_(std::move(adapters)) {}

    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) override;
    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override;
    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat,
                            BOOL bWindowed) override;
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL Windowed,
                                       D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

private:
    // Private, so outside code can neither delete the object nor place it on the stack.
    ~Direct3D9() override = default;

    // Null for an ordinal past the end; otherwise a pointer into adapters_, valid as long as this
    // object lives.
    const AdapterDescription* adapter(UINT ordinal) const;
    // The checks of a device type: D3DERR_INVALIDCALL for an unknown adapter, D3DERR_NOTAVAILABLE
    // for a device type the adapter does not have.
    HRESULT deviceType(UINT ordinal, D3DDEVTYPE type, std::optional<DeviceTypeChecks>& checks) const;

    // Const, so the vector never reallocates and the references held by DeviceTypeChecks stay
    // good.
    const std::vector<AdapterDescription> adapters_;
};

} // namespace d3d9rt
