// Test interface of the device's shaders and their constant registers.

#include "platform/d3d9/d3d9_test.h"

#include "platform/d3d9/device/device.h"

namespace d3d9_test {
namespace {

// The cast needs a device of this runtime. The const reference keeps these functions to reading.
const d3d9rt::ShaderState& shaderState(IDirect3DDevice9* device)
{
    return static_cast<d3d9rt::Device*>(device)->shaders();
}

// Maps the test interface's enum to the runtime's; whatever is not Vertex reads the pixel
// registers.
const d3d9rt::ShaderRegisters& registers(IDirect3DDevice9* device, Shader kind)
{
    return shaderState(device).registers(kind == Shader::Vertex ? d3d9rt::ShaderKind::Vertex
                                                                : d3d9rt::ShaderKind::Pixel);
}

// Takes either shader class. With nothing bound the result is a value-initialised BoundShader;
// otherwise the name and profile come from the shader's function.
template <class Runtime>
BoundShader describe(const Runtime* shader)
{
    if (shader == nullptr)
        return {};
    return {true, shader->function().name, shader->function().profile};
}

} // namespace

std::vector<std::array<float, 4>> floatConstants(IDirect3DDevice9* device, Shader kind)
{
    // The span ends at the kind's own register count, not at the size of the array behind it: 256
    // entries for vertex shaders, 224 for pixel shaders.
    const auto floats = registers(device, kind).floatRegisters();
    return {floats.begin(), floats.end()};
}

std::vector<std::array<int, 4>> intConstants(IDirect3DDevice9* device, Shader kind)
{
    // Bound by reference, so the 16 registers are copied once, into the result.
    const auto& ints = registers(device, kind).intRegisters();
    return {ints.begin(), ints.end()};
}

std::vector<BOOL> boolConstants(IDirect3DDevice9* device, Shader kind)
{
    const auto& bools = registers(device, kind).boolRegisters();
    return {bools.begin(), bools.end()};
}

BoundShader boundShader(IDirect3DDevice9* device, Shader kind)
{
    return kind == Shader::Vertex ? describe(shaderState(device).vertexShader())
                                  : describe(shaderState(device).pixelShader());
}

} // namespace d3d9_test
