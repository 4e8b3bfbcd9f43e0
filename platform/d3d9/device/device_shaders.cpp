// The device's shader calls: creating shaders, binding them and their constant registers.

#include "platform/d3d9/device/device.h"

namespace d3d9rt {
namespace {

template <class Interface>
HRESULT createShader(Device& device, const DWORD* function, Interface** shader)
{
    // Without an out pointer there is nowhere to return the shader, so the call fails early.
    // Otherwise the target is nulled before create runs, so the caller's old pointer value does
    // not linger if create returns without writing it.
    if (shader == nullptr)
        return D3DERR_INVALIDCALL;
    *shader = nullptr;
    return Shader<Interface>::create(device, function, shader);
}

// The shader when it is null or one of this device, as the runtime's type.
template <class Interface>
bool isBindable(const Device& device, Interface* shader)
{
    // Null passes because binding null is how a shader is unbound. The cast is unchecked, so a
    // non-null pointer must be a Shader<Interface> of this runtime; only its device is compared,
    // by address.
    return shader == nullptr || &static_cast<Shader<Interface>*>(shader)->device() == &device;
}

template <class Interface>
HRESULT giveShaderOut(Shader<Interface>* bound, Interface** shader)
{
    // With nothing bound the caller gets null and D3D_OK; only a missing out pointer is an error.
    if (shader == nullptr)
        return D3DERR_INVALIDCALL;
    *shader = bound;
    // The caller receives a reference of its own and must release it.
    if (bound != nullptr)
        bound->AddRef();
    return D3D_OK;
}

} // namespace

HRESULT Device::CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader)
{
    return createShader(*this, pFunction, ppShader);
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    // A shader of another device is refused before bind, so the current binding stays as it was.
    if (!isBindable(*this, pShader))
        return D3DERR_INVALIDCALL;
    shaders_.bind(static_cast<VertexShader*>(pShader));
    return D3D_OK;
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9** ppShader)
{
    // A pure device refuses the query before ppShader is looked at, so the caller's pointer is
    // left unchanged.
    return isPure() ? D3DERR_INVALIDCALL : giveShaderOut(shaders_.vertexShader(), ppShader);
}

HRESULT Device::SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount)
{
    // Setters have no pure-device test: such a device accepts constants but does not read them
    // back. The register bank's own result is passed on as the result of the call.
    return shaders_.registers(ShaderKind::Vertex).setFloats(StartRegister, pConstantData, Vector4fCount);
}

HRESULT Device::GetVertexShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount)
{
    return isPure() ? D3DERR_INVALIDCALL
                    : shaders_.registers(ShaderKind::Vertex).floats(StartRegister, pConstantData, Vector4fCount);
}

HRESULT Device::SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount)
{
    // The count is in vectors of four ints, so a count of 2 from register 3 covers registers 3 and
    // 4, eight ints.
    return shaders_.registers(ShaderKind::Vertex).setInts(StartRegister, pConstantData, Vector4iCount);
}

HRESULT Device::GetVertexShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount)
{
    return isPure() ? D3DERR_INVALIDCALL
                    : shaders_.registers(ShaderKind::Vertex).ints(StartRegister, pConstantData, Vector4iCount);
}

HRESULT Device::SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount)
{
    // Here the count is in single BOOLs, one per register, not in vectors of four.
    return shaders_.registers(ShaderKind::Vertex).setBools(StartRegister, pConstantData, BoolCount);
}

HRESULT Device::GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount)
{
    return isPure() ? D3DERR_INVALIDCALL
                    : shaders_.registers(ShaderKind::Vertex).bools(StartRegister, pConstantData, BoolCount);
}

HRESULT Device::CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader)
{
    return createShader(*this, pFunction, ppShader);
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* pShader)
{
    if (!isBindable(*this, pShader))
        return D3DERR_INVALIDCALL;
    // Pixel shaders are bound through the same ShaderState as vertex shaders; the pointer's type
    // tells bind which kind is meant, even when it is null.
    shaders_.bind(static_cast<PixelShader*>(pShader));
    return D3D_OK;
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9** ppShader)
{
    return isPure() ? D3DERR_INVALIDCALL : giveShaderOut(shaders_.pixelShader(), ppShader);
}

HRESULT Device::SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount)
{
    // ShaderKind::Pixel selects the register bank, so the same register number can hold different
    // values for vertex and pixel shaders.
    return shaders_.registers(ShaderKind::Pixel).setFloats(StartRegister, pConstantData, Vector4fCount);
}

HRESULT Device::GetPixelShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount)
{
    // The pure-device test comes first, so on such a device pConstantData is not written.
    return isPure() ? D3DERR_INVALIDCALL
                    : shaders_.registers(ShaderKind::Pixel).floats(StartRegister, pConstantData, Vector4fCount);
}

HRESULT Device::SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount)
{
    return shaders_.registers(ShaderKind::Pixel).setInts(StartRegister, pConstantData, Vector4iCount);
}

HRESULT Device::GetPixelShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount)
{
    return isPure() ? D3DERR_INVALIDCALL
                    : shaders_.registers(ShaderKind::Pixel).ints(StartRegister, pConstantData, Vector4iCount);
}

HRESULT Device::SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount)
{
    return shaders_.registers(ShaderKind::Pixel).setBools(StartRegister, pConstantData, BoolCount);
}

HRESULT Device::GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount)
{
    return isPure() ? D3DERR_INVALIDCALL
                    : shaders_.registers(ShaderKind::Pixel).bools(StartRegister, pConstantData, BoolCount);
}

} // namespace d3d9rt
