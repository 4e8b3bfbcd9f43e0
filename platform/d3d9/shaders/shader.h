#pragma once

// Vertex and pixel shader objects: the function they were created from, with its name and
// model. A shader holds a reference on its device from creation to its last release; the
// device's binding of a shader does not keep it alive (the device forgets it when it goes).

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/ref_counted.h"
#include "platform/d3d9/shader_function.h"

#include <vector>

namespace d3d9rt {

class Device;

template <class Interface>
class Shader final : public RefCounted<Interface> {
public:
    static constexpr ShaderKind kind = std::is_same_v<Interface, IDirect3DVertexShader9> ? ShaderKind::Vertex
                                                                                          : ShaderKind::Pixel;

    // A new shader of these tokens in *shader; D3DERR_INVALIDCALL when they are not a function
    // of this kind, E_OUTOFMEMORY when its memory cannot be had.
    static HRESULT create(Device& device, const DWORD* tokens, Interface** shader);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    HRESULT GetFunction(void* pData, UINT* pSizeOfData) override;

    const Device& device() const { return device_; }
    const ShaderFunction& function() const { return function_; }

private:
    Shader(Device& device, ShaderFunction function, std::vector<DWORD> tokens);
    ~Shader() override;

    Device& device_;
    const ShaderFunction function_;
    const std::vector<DWORD> tokens_;
};

using VertexShader = Shader<IDirect3DVertexShader9>;
using PixelShader = Shader<IDirect3DPixelShader9>;

} // namespace d3d9rt
