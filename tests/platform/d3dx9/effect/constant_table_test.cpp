/*
 * Checks the constant table read from a compiled vertex shader: which registers each global gets,
 * and what the table's setters write to the device. The fixture compiles one effect, takes the
 * vertex shader function from its only pass and builds the table from it. Tests then look
 * constants up by name, write through the table and read the registers back from the device. No
 * pass is begun, so the register contents come from the tests' own calls.
 */
#include "effect_fixture.h"

#include <array>

namespace {

using namespace d3dx9_testing;
using d3d9_test::Shader;

// The globals are first read in the order they are declared. The matrix takes float registers 0 to
// 3 and instanceColor 4 to 7, while the int goes to a register set of its own.
const std::string instancing = R"(
float4x4 viewProj;
float4 instanceColor[4];
int instanceColorSize;
float3 offsets[2];
float4 VS(float4 p : POSITION) : POSITION { return mul(p, viewProj) + instanceColor[instanceColorSize] + offsets[0].x; }
technique Opaque { pass P0 { VertexShader = compile vs_3_0 VS(); } }
)";

class ConstantTableTest : public EffectTest {
protected:
    void SetUp() override
    {
        // The base class creates the device, which createEffect needs.
        EffectTest::SetUp();
        effect_ = createEffect(instancing);
        D3DXPASS_DESC pass{};
        ASSERT_EQ(effect_->GetPassDesc(effect_->GetPass(effect_->GetTechniqueByName("Opaque"), 0), &pass), D3D_OK);
        EXPECT_EQ(pass.pPixelShaderFunction, nullptr);
        ID3DXConstantTable* table = nullptr;
        ASSERT_EQ(D3DXGetShaderConstantTable(pass.pVertexShaderFunction, &table), D3D_OK);
        table_.reset(table);
    }

    // Looks the constant up afresh on each call. A failed lookup is recorded under the constant's
    // name and the test goes on.
    D3DXCONSTANT_DESC desc(const char* name)
    {
        D3DXCONSTANT_DESC desc{};
        UINT count = 0;
        EXPECT_EQ(table_->GetConstantDesc(table_->GetConstantByName(nullptr, name), &desc, &count), D3D_OK) << name;
        return desc;
    }

    // Reads from the device and not from the table, so a test sees what was really written.
    std::array<float, 4> vertexRegister(UINT index)
    {
        return d3d9_test::floatConstants(device_.get(), Shader::Vertex).at(index);
    }

    Ref<ID3DXEffect> effect_;
    Ref<ID3DXConstantTable> table_;
};

TEST_F(ConstantTableTest, ListsEveryUsedGlobalWithItsRegisters)
{
    EXPECT_EQ(desc("viewProj").RegisterIndex, 0u);
    EXPECT_EQ(desc("viewProj").RegisterCount, 4u);
    EXPECT_EQ(desc("instanceColor").RegisterIndex, 4u);
    EXPECT_EQ(desc("instanceColor").RegisterCount, 4u);
    EXPECT_EQ(desc("instanceColorSize").RegisterSet, D3DXRS_INT4);
    // The shader reads only offsets[0], yet both declared elements get a register.
    EXPECT_EQ(desc("offsets").RegisterCount, 2u);
    EXPECT_EQ(table_->GetConstantByName(nullptr, "absent"), nullptr);
}

TEST_F(ConstantTableTest, SetFloatArrayWritesTheRegistersAndStopsAtTheConstantsEnd)
{
    // Values run from 1 to 24, so the n-th register written starts with 4n + 1: register 7 is the
    // fourth and starts with 13.
    std::vector<float> values(24);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i + 1);
    const D3DXHANDLE colors = table_->GetConstantByName(nullptr, "instanceColor");
    // Six elements' worth for a constant of four: the registers after it stay as they were.
    ASSERT_EQ(table_->SetFloatArray(device_.get(), colors, values.data(), 24), D3D_OK);
    EXPECT_EQ(vertexRegister(4), (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(vertexRegister(7), (std::array<float, 4>{13, 14, 15, 16}));
    // A copy that ran past the constant would leave 17 to 20 here.
    EXPECT_EQ(vertexRegister(8), (std::array<float, 4>{}));

    // float3 elements: three floats each, one register each.
    ASSERT_EQ(table_->SetFloatArray(device_.get(), table_->GetConstantByName(nullptr, "offsets"), values.data(), 6),
              D3D_OK);
    EXPECT_EQ(vertexRegister(desc("offsets").RegisterIndex + 1), (std::array<float, 4>{4, 5, 6, 0}));

    ASSERT_EQ(table_->SetInt(device_.get(), table_->GetConstantByName(nullptr, "instanceColorSize"), 3), D3D_OK);
    EXPECT_EQ(d3d9_test::intConstants(device_.get(), Shader::Vertex).at(desc("instanceColorSize").RegisterIndex)[0], 3);
    // A null handle is refused, not ignored.
    EXPECT_EQ(table_->SetInt(device_.get(), nullptr, 3), D3DERR_INVALIDCALL);
}

// Whole registers' worth of values go to the device as they stand; a last register given only in
// part is completed with zeros; registers past the values keep what they held.
TEST_F(ConstantTableTest, SetFloatArrayWritesOnlyTheRegistersItsValuesReach)
{
    struct Case {
        const char* constant;
        UINT valueCount;
        std::vector<std::array<float, 4>> expected; // from the constant's first register on
    };
    // No value written below is negative, so an untouched register differs both from a written one
    // and from one filled with zeros.
    const std::array<float, 4> kept{-1, -1, -1, -1};
    // Six values fill register 4 and half of register 5, whose other half becomes 0, 0, while
    // register 6 stays at -1. A count of zero succeeds and writes nothing.
    const Case cases[] = {
        {"instanceColor", 0, {kept}},
        {"instanceColor", 8, {{1, 2, 3, 4}, {5, 6, 7, 8}, kept}},
        {"instanceColor", 6, {{1, 2, 3, 4}, {5, 6, 0, 0}, kept}},
        {"instanceColor", 3, {{1, 2, 3, 0}, kept}},
        {"viewProj", 16, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, kept}},
        {"viewProj", 4, {{1, 2, 3, 4}, kept}},
    };
    std::vector<float> values(16);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i + 1);
    for (const Case& c : cases) {
        // Sixteen registers are set back to -1 for each case, or values from the case before would
        // pass for new ones. The furthest register read is 6, so sixteen are enough.
        const std::vector<float> before(4 * 16, -1.0f);
        ASSERT_EQ(device_->SetVertexShaderConstantF(0, before.data(), 16), D3D_OK);
        ASSERT_EQ(table_->SetFloatArray(device_.get(), table_->GetConstantByName(nullptr, c.constant), values.data(),
                                        c.valueCount),
                  D3D_OK);
        const UINT first = desc(c.constant).RegisterIndex;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(vertexRegister(first + static_cast<UINT>(i)), c.expected[i])
                << c.constant << " with " << c.valueCount << " values, register " << first + i;
    }
}

TEST_F(ConstantTableTest, RefusesFunctionsThatAreNone)
{
    const DWORD notAFunction[] = {0x12345678, 0x0000FFFF};
    ID3DXConstantTable* table = nullptr;
    EXPECT_EQ(D3DXGetShaderConstantTable(notAFunction, &table), D3DERR_INVALIDCALL);
    EXPECT_EQ(table, nullptr);
}

} // namespace
