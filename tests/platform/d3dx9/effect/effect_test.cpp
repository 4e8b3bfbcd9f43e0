/*
 * Runs an effect on a device and compares what the device holds with what the effect was told.
 * Setters store values in the effect, and BeginPass or CommitChanges carries them to registers,
 * samplers and render states, which the tests read back from the device. The calls follow a fixed
 * order, SetTechnique, Begin, BeginPass, EndPass, End, which beginPass and endPass wrap. Further
 * tests cover pools that share parameters, reference counts, the call log and device calls made to
 * fail.
 */
#include "effect_fixture.h"

#include <array>
#include <cstring>

namespace {

using namespace d3dx9_testing;
using d3d9_test::Shader;

// The tests rely on the registers this gives: world takes vertex registers 0 to 3 and sunDir 4,
// while color is pixel register 0 and fog the first pixel bool. P1 has no vertex shader, and
// sunDir is the only shared parameter.
const std::string scene = R"(
float4 color;
float4x4 world;
shared float4 sunDir;
bool fog;
texture map;
sampler mapSampler = sampler_state { Texture = <map>; MinFilter = Linear; AddressU = Clamp; };
float4 VS(float4 p : POSITION) : POSITION { return mul(p, world) + sunDir; }
float4 PS() : COLOR { return fog ? tex2D(mapSampler, 0) : color; }
technique Opaque
{
    pass P0 { VertexShader = compile vs_3_0 VS(); PixelShader = compile ps_3_0 PS(); ZWriteEnable = false; SrcBlend = SrcAlpha; CullMode = None; }
    pass P1 { PixelShader = compile ps_3_0 PS(); }
}
technique Transparent { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); AlphaBlendEnable = true; } }
)";

class EffectRunTime : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        effect_ = createEffect(scene);
    }

    D3DXHANDLE parameter(const char* name) { return effect_->GetParameterByName(nullptr, name); }
    std::array<float, 4> pixelRegister(UINT index)
    {
        return d3d9_test::floatConstants(device_.get(), Shader::Pixel).at(index);
    }
    std::array<float, 4> vertexRegister(UINT index)
    {
        return d3d9_test::floatConstants(device_.get(), Shader::Vertex).at(index);
    }
    // Leaves the pass open so that a test can look at the device or change values inside it;
    // endPass must follow before the next beginPass. A failed ASSERT_EQ leaves only this helper,
    // not the calling test.
    void beginPass(const char* technique, UINT pass)
    {
        ASSERT_EQ(effect_->SetTechnique(effect_->GetTechniqueByName(technique)), D3D_OK);
        UINT passes = 0;
        ASSERT_EQ(effect_->Begin(&passes, 7), D3D_OK);
        ASSERT_EQ(effect_->BeginPass(pass), D3D_OK);
    }
    // Closes in reverse order, the pass before the technique.
    void endPass()
    {
        EXPECT_EQ(effect_->EndPass(), D3D_OK);
        EXPECT_EQ(effect_->End(), D3D_OK);
    }

    Ref<ID3DXEffect> effect_;
};

TEST_F(EffectRunTime, BeginPassBindsShadersStatesAndTheValuesSetBefore)
{
    const float color[4] = {0.25f, 0.5f, 0.75f, 1};
    ASSERT_EQ(effect_->SetFloatArray(parameter("color"), color, 4), D3D_OK);
    // Each element equals its index, so register r holds 4r to 4r + 3, and register 2 must read 8
    // to 11.
    float world[16] = {};
    for (int i = 0; i < 16; ++i)
        world[i] = static_cast<float>(i);
    ASSERT_EQ(effect_->SetValue(parameter("world"), world, D3DX_DEFAULT), D3D_OK);
    // Setting a value outside a pass does not touch the device yet.
    EXPECT_EQ(pixelRegister(0), (std::array<float, 4>{}));

    beginPass("Opaque", 0);
    EXPECT_EQ(pixelRegister(0), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(vertexRegister(2), (std::array<float, 4>{8, 9, 10, 11}));
    EXPECT_EQ(d3d9_test::renderState(device_.get(), D3DRS_ZWRITEENABLE), FALSE);
    // Names in the source arrive as Direct3D's numbers: SrcAlpha as 5, None for culling as 1 and,
    // below, Clamp as 3.
    EXPECT_EQ(d3d9_test::renderState(device_.get(), D3DRS_SRCBLEND), 5u);
    EXPECT_EQ(d3d9_test::renderState(device_.get(), D3DRS_CULLMODE), 1u);
    // The sampler states come from the sampler_state block, not from the pass, and are applied at
    // the sampler's register, 0.
    EXPECT_EQ(d3d9_test::samplerState(device_.get(), 0, D3DSAMP_MINFILTER), D3DTEXF_LINEAR);
    EXPECT_EQ(d3d9_test::samplerState(device_.get(), 0, D3DSAMP_ADDRESSU), 3u);
    const d3d9_test::BoundShader vertex = d3d9_test::boundShader(device_.get(), Shader::Vertex);
    EXPECT_EQ(vertex.function, "VS");
    EXPECT_EQ(vertex.profile, "vs_3_0");
    EXPECT_EQ(d3d9_test::boundShader(device_.get(), Shader::Pixel).function, "PS");
    endPass();

    // A pass without a vertex shader unbinds it.
    beginPass("Opaque", 1);
    EXPECT_FALSE(d3d9_test::boundShader(device_.get(), Shader::Vertex).bound);
    endPass();
}

TEST_F(EffectRunTime, AChangeInsideAPassReachesTheDeviceAtCommitChanges)
{
    // Logging lasts as long as this object lives, so it must exist before beginPass for
    // SetTechnique to be in the log.
    const d3dx9_test::CallLogOn callLog;
    beginPass("Opaque", 0);
    const float red[4] = {1, 0, 0, 1};
    ASSERT_EQ(effect_->SetFloatArray(parameter("color"), red, 4), D3D_OK);
    ASSERT_EQ(effect_->SetBool(parameter("fog"), TRUE), D3D_OK);
    // BeginPass has already written the old color, all zeros, and the new one waits in the effect.
    EXPECT_EQ(pixelRegister(0), (std::array<float, 4>{}));
    EXPECT_EQ(d3d9_test::boolConstants(device_.get(), Shader::Pixel)[0], FALSE);
    ASSERT_EQ(effect_->CommitChanges(), D3D_OK);
    EXPECT_EQ(pixelRegister(0), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(d3d9_test::boolConstants(device_.get(), Shader::Pixel)[0], TRUE);
    endPass();
    // Name lookups leave no line in the log. The CommitChanges below comes after this comparison
    // and is refused because no pass is open.
    EXPECT_EQ(d3dx9_test::effectCalls(effect_.get()),
              (std::vector<std::string>{"SetTechnique Opaque", "Begin 7", "BeginPass 0", "SetFloatArray color",
                                        "SetBool fog", "CommitChanges", "EndPass", "End"}));
    EXPECT_EQ(effect_->CommitChanges(), D3DERR_INVALIDCALL);
}

// Off unless a test turns it on, so that effects drawn for long keep no line per call.
TEST_F(EffectRunTime, TheCallLogIsOffUnlessTurnedOnAndCallsAreCountedAndReachTheDeviceEitherWay)
{
    const float red[4] = {1, 0, 0, 1};
    ASSERT_EQ(effect_->SetFloatArray(parameter("color"), red, 4), D3D_OK);
    beginPass("Opaque", 0);
    endPass();
    EXPECT_EQ(pixelRegister(0), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_TRUE(d3dx9_test::effectCalls(effect_.get()).empty());
    // SetFloatArray, then three calls in beginPass and two in endPass. Lookups by name are not
    // counted.
    EXPECT_EQ(d3dx9_test::effectCallCount(effect_.get()), 6u);

    {
        const d3dx9_test::CallLogOn callLog;
        ASSERT_EQ(effect_->SetTechnique(effect_->GetTechniqueByName("Transparent")), D3D_OK);
    }
    beginPass("Opaque", 0);
    endPass();
    // Turning the log off keeps the line already written and adds none for the calls after it.
    EXPECT_EQ(d3dx9_test::effectCalls(effect_.get()), (std::vector<std::string>{"SetTechnique Transparent"}));
    // Six from before, one SetTechnique in the block and five more from the second pass.
    EXPECT_EQ(d3dx9_test::effectCallCount(effect_.get()), 12u);
}

TEST_F(EffectRunTime, ValuesPersistAcrossPassesTechniquesAndBeginEnd)
{
    const float green[4] = {0, 1, 0, 1};
    ASSERT_EQ(effect_->SetFloatArray(parameter("color"), green, 4), D3D_OK);
    beginPass("Opaque", 0);
    endPass();
    // The device forgets; the effect does not.
    const float zero[4] = {};
    // Without this the green left by the first pass would satisfy the check below, even if the
    // second pass wrote nothing.
    device_->SetPixelShaderConstantF(0, zero, 1);
    beginPass("Transparent", 0);
    EXPECT_EQ(pixelRegister(0), (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_EQ(d3d9_test::renderState(device_.get(), D3DRS_ALPHABLENDENABLE), TRUE);
    EXPECT_EQ(d3d9_test::boundShader(device_.get(), Shader::Pixel).profile, "ps_2_0");
    endPass();
}

TEST_F(EffectRunTime, SetFloatArrayAndSetValueStayInsideTheParameter)
{
    std::vector<float> many(40, 3.0f);
    // The color is four floats, 16 bytes. SetFloatArray cuts 40 floats down to four and succeeds,
    // while SetValue refuses 20 bytes outright.
    ASSERT_EQ(effect_->SetFloatArray(parameter("color"), many.data(), 40), D3D_OK);
    EXPECT_EQ(effect_->SetValue(parameter("color"), many.data(), 20), D3DERR_INVALIDCALL);
    // A texture parameter takes no raw bytes, even when their count would fit a pointer.
    EXPECT_EQ(effect_->SetValue(parameter("map"), many.data(), 4), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->SetFloatArray(nullptr, many.data(), 4), D3DERR_INVALIDCALL);
    float value = 0;
    ASSERT_EQ(effect_->GetFloat(parameter("color"), &value), D3D_OK);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(EffectRunTime, SetTextureBindsThroughTheSamplerAndHoldsTheTexture)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(effect_->SetTexture(parameter("map"), texture), D3D_OK);
    EXPECT_EQ(effect_->SetTexture(parameter("color"), texture), D3DERR_INVALIDCALL);
    // One reference is the test's, one the effect's and one comes from this call, which the next
    // line gives back. The refused SetTexture on color added none.
    EXPECT_EQ(texture->AddRef(), 3u);
    texture->Release();
    beginPass("Opaque", 0);
    EXPECT_EQ(d3d9_test::texture(device_.get(), 0), texture);
    endPass();
    // Setting null makes the effect drop its reference, so the test's own is the last one.
    ASSERT_EQ(effect_->SetTexture(parameter("map"), nullptr), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(EffectRunTime, ADeviceCallThatFailsFailsThePassButTheOtherValuesAreSet)
{
    const float red[4] = {1, 0, 0, 1};
    ASSERT_EQ(effect_->SetFloatArray(parameter("color"), red, 4), D3D_OK);
    ASSERT_EQ(effect_->SetTechnique(effect_->GetTechniqueByName("Opaque")), D3D_OK);
    // The pass count is optional, and a null pointer skips it.
    ASSERT_EQ(effect_->Begin(nullptr, 7), D3D_OK);
    // BeginPass runs into this while binding map at sampler 0. The call is made even though no
    // texture has been set.
    d3d9_test::failNextCall(device_.get(), d3d9_test::Call::SetTexture, D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(pixelRegister(0), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(d3d9_test::boundShader(device_.get(), Shader::Pixel).profile, "ps_3_0");
    // CommitChanges meets this second failure, so it tries the texture again although no value has
    // changed since. The third try succeeds.
    d3d9_test::failNextCall(device_.get(), d3d9_test::Call::SetTexture, D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->CommitChanges(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->CommitChanges(), D3D_OK);
    // Ending works as usual: a failed BeginPass still leaves the pass open, and it has to be
    // closed.
    endPass();
}

TEST_F(EffectRunTime, SharedParametersAreCommonInOnePoolAndSeparateAcrossPools)
{
    ID3DXEffectPool* first = nullptr;
    ID3DXEffectPool* second = nullptr;
    ASSERT_EQ(D3DXCreateEffectPool(&first), D3D_OK);
    ASSERT_EQ(D3DXCreateEffectPool(&second), D3D_OK);
    Ref<ID3DXEffect> a = createEffect(scene, first);
    Ref<ID3DXEffect> b = createEffect(scene, first);
    Ref<ID3DXEffect> c = createEffect(scene, second);
    const float sun[4] = {0, 1, 0, 0};
    // Set through a alone. The shared sunDir must show up in b, while color belongs to a and must
    // not.
    ASSERT_EQ(a->SetFloatArray(a->GetParameterByName(nullptr, "sunDir"), sun, 4), D3D_OK);
    const float color[4] = {1, 1, 1, 1};
    ASSERT_EQ(a->SetFloatArray(a->GetParameterByName(nullptr, "color"), color, 4), D3D_OK);

    // Reads the registers while the pass is still open. No technique is set, so each effect runs
    // the one it starts with.
    const auto run = [&](ID3DXEffect* effect) {
        UINT passes = 0;
        effect->Begin(&passes, 7);
        effect->BeginPass(0);
        const std::array<float, 4> seen = vertexRegister(4);
        const std::array<float, 4> tint = pixelRegister(0);
        effect->EndPass();
        effect->End();
        return std::make_pair(seen, tint);
    };
    EXPECT_EQ(run(b.get()), std::make_pair(std::array<float, 4>{0, 1, 0, 0}, std::array<float, 4>{}));
    // The run of b left 0, 1, 0, 0 in this register, so zeros prove that c wrote its own value
    // over it.
    EXPECT_EQ(run(c.get()).first, (std::array<float, 4>{}));
    // The effects must go before the pools, or the pools' counts could not be expected to reach 0.
    a.reset();
    b.reset();
    c.reset();
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(second->Release(), 0u);
}

TEST_F(EffectRunTime, CountsLostAndResetDeviceAndLivesByItsReferences)
{
    ASSERT_EQ(effect_->OnLostDevice(), D3D_OK);
    ASSERT_EQ(effect_->OnResetDevice(), D3D_OK);
    // A second reset without another loss is accepted and counted, so the two counts need not
    // match.
    ASSERT_EQ(effect_->OnResetDevice(), D3D_OK);
    EXPECT_EQ(d3dx9_test::lostDeviceCount(effect_.get()), 1u);
    EXPECT_EQ(d3dx9_test::resetDeviceCount(effect_.get()), 2u);
    EXPECT_EQ(effect_->AddRef(), 2u);
    EXPECT_EQ(effect_->Release(), 1u);
    // Takes the pointer out of effect_ first, so the fixture does not release it a second time.
    EXPECT_EQ(effect_.release()->Release(), 0u);
}

} // namespace
