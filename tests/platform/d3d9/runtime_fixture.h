#pragma once

// Helpers of the runtime's tests: a runtime made from a sample adapter description, references
// released at the end of a test, and the present parameters the framework passes.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace d3d9_testing {

struct ReleaseReference {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using Ref = std::unique_ptr<Interface, ReleaseReference>;

inline std::string samplePath(const std::string& name)
{
    return std::string(D3D9_TEST_DATA) + "/" + name;
}

// The runtime that the adapter description file gives (a path or a sample's name).
inline Ref<IDirect3D9> runtimeFrom(const std::string& path)
{
    setenv(d3d9_test::adapterDescriptionVariable(), path.c_str(), 1);
    return Ref<IDirect3D9>(Direct3DCreate9(D3D_SDK_VERSION));
}

inline Ref<IDirect3D9> sampleRuntime(const std::string& sample)
{
    return runtimeFrom(samplePath(sample));
}

// Window handles are small integers; the runtime only remembers them.
inline HWND window(std::uintptr_t handle = 0x10)
{
    return reinterpret_cast<HWND>(handle);
}

inline D3DPRESENT_PARAMETERS windowedParameters(UINT width = 800, UINT height = 600)
{
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_A8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window();
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    params.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return params;
}

inline D3DPRESENT_PARAMETERS fullscreenParameters(UINT width, UINT height, UINT refresh)
{
    D3DPRESENT_PARAMETERS params = windowedParameters(width, height);
    params.Windowed = FALSE;
    params.FullScreen_RefreshRateInHz = refresh;
    return params;
}

inline constexpr DWORD hardwareFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
inline constexpr DWORD pureFlags = hardwareFlags | D3DCREATE_PUREDEVICE;
inline constexpr DWORD softwareFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;

} // namespace d3d9_testing
