// Image files come from game folders anyone can change: any bytes must give image information
// and textures, or a clear failure, never a crash.

#include "platform/d3dx9/image/d3dx9_image.h"
#include "tests/platform/d3d9/runtime_fixture.h"

#include <cstddef>
#include <cstdint>

namespace {

// A device of a small card, so that no image takes much memory.
IDirect3DDevice9* fuzzDevice()
{
    static IDirect3DDevice9* device = [] {
        IDirect3D9* direct3d = d3d9_testing::sampleRuntime("small_card.d3d9").release();
        D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters(64, 64);
        IDirect3DDevice9* created = nullptr;
        if (direct3d == nullptr || FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9_testing::window(),
                                                                 d3d9_testing::hardwareFlags, &params, &created)))
            __builtin_trap();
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
