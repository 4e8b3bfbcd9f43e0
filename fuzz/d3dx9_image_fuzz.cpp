// Image files come from game folders anyone can change: any bytes must give image information
// and textures, or a clear failure, never a crash.

#include "platform/d3d9/description_parser.h"
#include "platform/d3d9/direct3d9.h"
#include "platform/d3dx9/image/d3dx9_image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A device of a small card, so that no image takes much memory.
IDirect3DDevice9* fuzzDevice()
{
    static IDirect3DDevice9* device = [] {
        std::string error;
        std::optional<d3d9rt::RuntimeDescription> runtime = d3d9rt::parseAdapterDescription(
            "adapter\ndesktop X8R8G8B8 1024x768 60\ndevice HAL\ncaps MaxTextureWidth 256 MaxTextureHeight 256\n",
            error);
        auto* direct3d = new d3d9rt::Direct3D9(std::move(runtime->adapters));
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.Windowed = TRUE;
        IDirect3DDevice9* created = nullptr;
        direct3d->CreateDevice(0, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x10), D3DCREATE_HARDWARE_VERTEXPROCESSING,
                               &params, &created);
        return created;
    }();
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const UINT length = static_cast<UINT>(size);
    D3DXIMAGE_INFO info{};
    const HRESULT read = D3DXGetImageInfoFromFileInMemory(data, length, &info);
    if (FAILED(read) && read != D3DXERR_INVALIDDATA && read != D3DERR_INVALIDCALL)
        __builtin_trap();
    IDirect3DTexture9* texture = nullptr;
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(fuzzDevice(), data, length, D3DX_DEFAULT, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
        texture->Release();
    IDirect3DCubeTexture9* cube = nullptr;
    if (SUCCEEDED(D3DXCreateCubeTextureFromFileInMemoryEx(fuzzDevice(), data, length, 0, D3DX_FROM_FILE, 0,
                                                          D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                          nullptr, nullptr, &cube)))
        cube->Release();
    return 0;
}
