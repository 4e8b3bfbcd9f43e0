/*
 * Holds the shader constants and the bound shaders. Each setter and getter goes through
 * writeRegisters or readRegisters, which refuse a range that does not fit as a whole, so a failed
 * call copies nothing. Shader bindings are plain pointers without a reference, which is why forget
 * must be called before a bound shader goes.
 */
#include "platform/d3d9/shaders/shader_state.h"

#include <cstring>

namespace d3d9rt {
namespace {

// Whether count registers from start lie inside registers of this size, for data that exists.
bool fits(std::size_t size, UINT start, const void* data, UINT count)
{
    // Subtracting after the start check avoids a sum that could wrap: of 16 registers, start 14
    // leaves 2, so a count of 3 fails.
    return data != nullptr && start <= size && count <= size - start;
}

template <class Registers, class Value>
HRESULT writeRegisters(Registers&& registers, UINT start, const Value* data, UINT count)
{
    if (!fits(registers.size(), start, data, count))
        return D3DERR_INVALIDCALL;
    // count is in registers, not values: a float register has four components, so 2 of them copy 8
    // floats.
    std::memcpy(&registers[start], data, std::size_t{count} * sizeof(registers[0]));
    return D3D_OK;
}

template <class Registers, class Value>
HRESULT readRegisters(const Registers& registers, UINT start, Value* data, UINT count)
{
    if (!fits(registers.size(), start, data, count))
        return D3DERR_INVALIDCALL;
    std::memcpy(data, &registers[start], std::size_t{count} * sizeof(registers[0]));
    return D3D_OK;
}

} // namespace

void ShaderRegisters::reset()
{
    floats_ = {};
    ints_ = {};
    bools_ = {};
}

HRESULT ShaderRegisters::setFloats(UINT start, const float* data, UINT count)
{
    // The span ends at floatCount_, so that is the limit the range is checked against.
    return writeRegisters(std::span(floats_.data(), floatCount_), start, data, count);
}

HRESULT ShaderRegisters::floats(UINT start, float* data, UINT count) const
{
    return readRegisters(std::span<const std::array<float, 4>>(floats_.data(), floatCount_), start, data, count);
}

HRESULT ShaderRegisters::setInts(UINT start, const int* data, UINT count)
{
    return writeRegisters(ints_, start, data, count);
}

HRESULT ShaderRegisters::ints(UINT start, int* data, UINT count) const
{
    return readRegisters(ints_, start, data, count);
}

HRESULT ShaderRegisters::setBools(UINT start, const BOOL* data, UINT count)
{
    return writeRegisters(bools_, start, data, count);
}

HRESULT ShaderRegisters::bools(UINT start, BOOL* data, UINT count) const
{
    return readRegisters(bools_, start, data, count);
}

void ShaderState::reset()
{
    // Nothing is released, as the binding never took a reference.
    vertexShader_ = nullptr;
    pixelShader_ = nullptr;
    vertex_.reset();
    pixel_.reset();
}

void ShaderState::forget(const void* shader)
{
    // Only addresses are compared, so a shader of either kind can be passed, and one that is not
    // bound changes nothing.
    if (vertexShader_ == shader)
        vertexShader_ = nullptr;
    if (pixelShader_ == shader)
        pixelShader_ = nullptr;
}

} // namespace d3d9rt
