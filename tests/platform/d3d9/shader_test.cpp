/*
 * Checks the shader side of a Direct3D 9 device: the constant registers, and the life of shader
 * objects from creation through binding to release. One parameterised test runs over six register
 * sets, each case pairing a setter with a reader that looks at the device's state through
 * d3d9_test. The remaining tests build small functions with d3d9rt::makeShaderFunction, create
 * shaders from them and follow their name, profile and reference counts. Shaders are held as raw
 * pointers, so each test that creates one must release it itself.
 */
#include "platform/d3d9/shader_function.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace d3d9_testing;
using d3d9_test::Shader;

using ShaderTest = SampleDeviceTest;

// One register set of one kind: its size and its setter/getter pair, writing the value 7.
struct RegisterCase {
    // Shown by PrintTo when a case fails. It may contain spaces because it is not used as a test
    // name.
    const char* name;
    Shader kind;
    UINT count;
    std::function<HRESULT(IDirect3DDevice9&, UINT start, UINT count)> set;
    std::function<int(IDirect3DDevice9*, UINT reg)> read;
};

void PrintTo(const RegisterCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShaderRegisters : public ShaderTest, public testing::WithParamInterface<RegisterCase> {};

// With 256 registers, the first write covers 254 and 255, and 253 must stay 0. Two registers from
// 255 would run past the end. An empty range may start at 256, directly behind the last register,
// but not at 257.
TEST_P(ShaderRegisters, HoldTheirCountAndRefuseRangesPastIt)
{
    const RegisterCase& c = GetParam();
    EXPECT_EQ(c.set(*device_, c.count - 2, 2), D3D_OK);
    EXPECT_EQ(c.read(device_.get(), c.count - 2), 7);
    EXPECT_EQ(c.read(device_.get(), c.count - 1), 7);
    EXPECT_EQ(c.read(device_.get(), c.count - 3), 0);
    EXPECT_EQ(c.set(*device_, c.count - 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(c.set(*device_, c.count, 0), D3D_OK);
    EXPECT_EQ(c.set(*device_, c.count + 1, 0), D3DERR_INVALIDCALL);
}

// Value has to be named by the caller, since it cannot be deduced from the arguments; Setter is
// deduced from the member pointer. Width is the number of values in one register: 4 for floats and
// ints, 1 for bools.
template <class Value, class Setter>
std::function<HRESULT(IDirect3DDevice9&, UINT, UINT)> setter(Setter method, UINT width)
{
    return [method, width](IDirect3DDevice9& device, UINT start, UINT count) {
        // The extra element keeps the vector from being empty when count is 0, so that case tests
        // the range and not a null pointer.
        const std::vector<Value> values(std::size_t{count} * width + 1, Value(7));
        return (device.*method)(start, values.data(), count);
    };
}

// Takes the kind first and returns the reader for it. Comparing the first and last component shows
// that the write filled the whole register.
const auto floatRead = [](Shader kind) {
    return [kind](IDirect3DDevice9* device, UINT reg) {
        const auto registers = d3d9_test::floatConstants(device, kind);
        EXPECT_EQ(registers[reg][0], registers[reg][3]);
        return static_cast<int>(registers[reg][3]);
    };
};
// Reads the last of the four components, which holds 7 only if the setter copied four values per
// register.
const auto intRead = [](Shader kind) {
    return [kind](IDirect3DDevice9* device, UINT reg) { return d3d9_test::intConstants(device, kind)[reg][3]; };
};
// The test expects 7 back, so a BOOL has to be stored as given and not reduced to 1.
const auto boolRead = [](Shader kind) {
    return [kind](IDirect3DDevice9* device, UINT reg) { return d3d9_test::boolConstants(device, kind)[reg]; };
};

INSTANTIATE_TEST_SUITE_P(
    Sets, ShaderRegisters,
    testing::Values(
        RegisterCase{"vertex floats", Shader::Vertex, 256,
                     setter<float>(&IDirect3DDevice9::SetVertexShaderConstantF, 4), floatRead(Shader::Vertex)},
        RegisterCase{"vertex ints", Shader::Vertex, 16, setter<int>(&IDirect3DDevice9::SetVertexShaderConstantI, 4),
                     intRead(Shader::Vertex)},
        RegisterCase{"vertex bools", Shader::Vertex, 16, setter<BOOL>(&IDirect3DDevice9::SetVertexShaderConstantB, 1),
                     boolRead(Shader::Vertex)},
        RegisterCase{"pixel floats", Shader::Pixel, 224, setter<float>(&IDirect3DDevice9::SetPixelShaderConstantF, 4),
                     floatRead(Shader::Pixel)},
        RegisterCase{"pixel ints", Shader::Pixel, 16, setter<int>(&IDirect3DDevice9::SetPixelShaderConstantI, 4),
                     intRead(Shader::Pixel)},
        RegisterCase{"pixel bools", Shader::Pixel, 16, setter<BOOL>(&IDirect3DDevice9::SetPixelShaderConstantB, 1),
                     boolRead(Shader::Pixel)}));

TEST_F(ShaderTest, GettersReadBackWhatWasSet)
{
    const float floats[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(device_->SetPixelShaderConstantF(10, floats, 2), D3D_OK);
    float read[8] = {};
    ASSERT_EQ(device_->GetPixelShaderConstantF(10, read, 2), D3D_OK);
    EXPECT_EQ(std::vector<float>(read, read + 8), std::vector<float>(floats, floats + 8));
    // The same register number in the vertex set still reads 0, overwriting the 1 left in read[0]:
    // the two kinds do not share registers.
    EXPECT_EQ(device_->GetVertexShaderConstantF(10, read, 1), D3D_OK);
    EXPECT_EQ(read[0], 0.0f);
    EXPECT_EQ(device_->SetVertexShaderConstantF(0, nullptr, 1), D3DERR_INVALIDCALL);
}

TEST_F(ShaderTest, ShadersCarryTheirFunctionNameAndModel)
{
    const std::vector<DWORD> vs = d3d9rt::makeShaderFunction(d3d9rt::ShaderKind::Vertex, 3, 0, "mainVS");
    const std::vector<DWORD> ps = d3d9rt::makeShaderFunction(d3d9rt::ShaderKind::Pixel, 2, 0, "mainPS");
    IDirect3DVertexShader9* vertex = nullptr;
    IDirect3DPixelShader9* pixel = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(vs.data(), &vertex), D3D_OK);
    ASSERT_EQ(device_->CreatePixelShader(ps.data(), &pixel), D3D_OK);
    ASSERT_EQ(device_->SetVertexShader(vertex), D3D_OK);
    ASSERT_EQ(device_->SetPixelShader(pixel), D3D_OK);

    const d3d9_test::BoundShader boundVertex = d3d9_test::boundShader(device_.get(), Shader::Vertex);
    EXPECT_TRUE(boundVertex.bound);
    EXPECT_EQ(boundVertex.function, "mainVS");
    EXPECT_EQ(boundVertex.profile, "vs_3_0");
    EXPECT_EQ(d3d9_test::boundShader(device_.get(), Shader::Pixel).profile, "ps_2_0");

    UINT size = 0;
    // The first call gives the size in bytes, hence the division before the second call fetches
    // the tokens.
    ASSERT_EQ(vertex->GetFunction(nullptr, &size), D3D_OK);
    std::vector<DWORD> function(size / sizeof(DWORD));
    ASSERT_EQ(vertex->GetFunction(function.data(), &size), D3D_OK);
    EXPECT_EQ(function, vs);

    IDirect3DVertexShader9* got = nullptr;
    ASSERT_EQ(device_->GetVertexShader(&got), D3D_OK);
    EXPECT_EQ(got, vertex);
    // GetVertexShader added a reference. Without this release the count below would end at 1 and
    // the shader would stay bound.
    got->Release();

    // Releasing a bound shader unbinds it.
    EXPECT_EQ(vertex->Release(), 0u);
    EXPECT_FALSE(d3d9_test::boundShader(device_.get(), Shader::Vertex).bound);
    // The other order from the vertex shader: unbound first, then released. The count still
    // reaches 0, so binding holds no counted reference.
    EXPECT_EQ(device_->SetPixelShader(nullptr), D3D_OK);
    EXPECT_FALSE(d3d9_test::boundShader(device_.get(), Shader::Pixel).bound);
    EXPECT_EQ(pixel->Release(), 0u);
}

TEST_F(ShaderTest, RefusesFunctionsOfTheOtherKindOrWithoutAName)
{
    const std::vector<DWORD> vs = d3d9rt::makeShaderFunction(d3d9rt::ShaderKind::Vertex, 3, 0, "mainVS");
    IDirect3DPixelShader9* pixel = nullptr;
    EXPECT_EQ(device_->CreatePixelShader(vs.data(), &pixel), D3DERR_INVALIDCALL);
    EXPECT_EQ(pixel, nullptr);
    // A version token followed at once by the end token has no name. The next function puts a
    // token between them, which does not supply one either.
    const DWORD unnamed[] = {d3d9rt::shaderVersionToken(d3d9rt::ShaderKind::Pixel, 3, 0), d3d9rt::shaderEndToken};
    EXPECT_EQ(device_->CreatePixelShader(unnamed, &pixel), D3DERR_INVALIDCALL);
    const DWORD instruction[] = {d3d9rt::shaderVersionToken(d3d9rt::ShaderKind::Pixel, 3, 0), 0x1,
                                 d3d9rt::shaderEndToken};
    EXPECT_EQ(device_->CreatePixelShader(instruction, &pixel), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreatePixelShader(nullptr, &pixel), D3DERR_INVALIDCALL);
}

TEST_F(ShaderTest, ResetUnbindsShadersAndClearsRegisters)
{
    const std::vector<DWORD> ps = d3d9rt::makeShaderFunction(d3d9rt::ShaderKind::Pixel, 3, 0, "mainPS");
    IDirect3DPixelShader9* pixel = nullptr;
    ASSERT_EQ(device_->CreatePixelShader(ps.data(), &pixel), D3D_OK);
    ASSERT_EQ(device_->SetPixelShader(pixel), D3D_OK);
    const float value[4] = {1, 2, 3, 4};
    const BOOL on = TRUE;
    ASSERT_EQ(device_->SetPixelShaderConstantF(3, value, 1), D3D_OK);
    ASSERT_EQ(device_->SetVertexShaderConstantB(3, &on, 1), D3D_OK);

    D3DPRESENT_PARAMETERS params = windowedParameters();
    // Reset succeeds although the test still holds the shader. It removes the binding, not the
    // object, which is why the release at the end is still needed.
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    EXPECT_FALSE(d3d9_test::boundShader(device_.get(), Shader::Pixel).bound);
    EXPECT_EQ(d3d9_test::floatConstants(device_.get(), Shader::Pixel)[3][0], 0.0f);
    EXPECT_EQ(d3d9_test::boolConstants(device_.get(), Shader::Vertex)[3], FALSE);
    pixel->Release();
}

TEST_F(ShaderTest, AShaderHoldsItsDevice)
{
    const std::vector<DWORD> vs = d3d9rt::makeShaderFunction(d3d9rt::ShaderKind::Vertex, 2, 0, "f");
    IDirect3DVertexShader9* vertex = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(vs.data(), &vertex), D3D_OK);
    // Takes the pointer away from the fixture, which would otherwise release the device a second
    // time.
    IDirect3DDevice9* device = device_.release();
    // The remaining reference is the shader's own, and it goes when the shader is destroyed.
    EXPECT_EQ(device->Release(), 1u);
    EXPECT_EQ(vertex->Release(), 0u);
}

} // namespace
