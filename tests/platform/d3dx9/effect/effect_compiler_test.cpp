/*
 * Takes effect source through compiling and loading, then asks the created effect about its
 * techniques, passes, parameters and annotations. Most tests get their bytes from compileEffect
 * and call D3DXCreateEffect themselves, so that they can choose the pool and the error buffer or
 * damage the bytes first. Others check error texts and the test hooks that count calls and make
 * chosen ones fail. The hooks keep their state between calls, so a test resets the counts before
 * relying on them and stops a failure plan once it is done.
 */
#include "effect_fixture.h"

namespace {

using namespace d3dx9_testing;

// SIZE sets both the array length and the limit annotation, and each compilation must define it.
// SHADER_VERSION may be left out: #if then takes it as 0 and P1 is dropped. The parameter named
// unused is read by no shader.
const std::string variants = R"(
float4x4 worldViewProj;
float4 instanceData[SIZE];
int instanceDataSize;
float4 tint;
float unused;
texture diffuseMap;
sampler diffuseSampler = sampler_state { Texture = <diffuseMap>; };
float4 Skin(float4 p) { return mul(p, worldViewProj) + instanceData[instanceDataSize].x; }
float4 VS(float4 p : POSITION) : POSITION { return Skin(p); }
float4 PS() : COLOR { return tex2D(diffuseSampler, 0) * tint; }
technique Opaque < bool instanced = true; int limit = SIZE; float bias = -0.5; >
{
    pass P0 { VertexShader = compile vs_3_0 VS(); PixelShader = compile ps_3_0 PS(); }
#if SHADER_VERSION >= 30
    pass P1 { VertexShader = compile vs_3_0 VS(); PixelShader = NULL; }
#endif
}
#ifdef SHADOWS
technique Shadowcast { pass { VertexShader = compile vs_2_0 VS(); } }
#endif
)";

// One variant of the source: its macros and what its effect shows.
struct VariantCase {
    const char* name;
    // Listed without the closing null entry, which compileEffect appends.
    std::vector<D3DXMACRO> macros;
    UINT opaquePasses;
    bool hasShadowcast;
    // Compared with the length of instanceData and with the limit annotation, since both come from
    // SIZE.
    UINT elements;
};

// GoogleTest finds this through the argument's type and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const VariantCase& c, std::ostream* out)
{
    *out << c.name;
}

class EffectVariants : public EffectTest, public testing::WithParamInterface<VariantCase> {};

TEST_P(EffectVariants, ShowTheirTechniquesPassesParametersAndAnnotations)
{
    const VariantCase& c = GetParam();
    std::string error;
    std::vector<D3DXMACRO> macros = c.macros;
    const std::vector<std::uint8_t> bytes = compileEffect(variants, error, macros);
    ASSERT_EQ(error, "");
    ID3DXEffect* created = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device_.get(), bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr, 0x108,
                               nullptr, &created, nullptr),
              D3D_OK);
    Ref<ID3DXEffect> effect(created);

    const D3DXHANDLE opaque = effect->GetTechniqueByName("Opaque");
    D3DXTECHNIQUE_DESC technique{};
    ASSERT_EQ(effect->GetTechniqueDesc(opaque, &technique), D3D_OK);
    EXPECT_EQ(technique.Passes, c.opaquePasses);
    EXPECT_EQ(effect->GetTechniqueByName("Shadowcast") != nullptr, c.hasShadowcast);
    EXPECT_EQ(effect->GetTechniqueByName("Deffered"), nullptr);

    D3DXPARAMETER_DESC desc{};
    ASSERT_EQ(effect->GetParameterDesc(effect->GetParameterByName(nullptr, "instanceData"), &desc), D3D_OK);
    EXPECT_EQ(desc.Elements, c.elements);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "missing"), nullptr);

    // Use is followed through calls and samplers: VS reaches the first three only by calling Skin,
    // and diffuseMap is named only in the sampler's state block.
    for (const char* used : {"worldViewProj", "instanceData", "instanceDataSize", "tint", "diffuseSampler", "diffuseMap"})
        EXPECT_TRUE(effect->IsParameterUsed(effect->GetParameterByName(nullptr, used), opaque)) << used;
    EXPECT_FALSE(effect->IsParameterUsed(effect->GetParameterByName(nullptr, "unused"), opaque));
    if (c.hasShadowcast) {
        const D3DXHANDLE shadowcast = effect->GetTechniqueByName("Shadowcast");
        EXPECT_TRUE(effect->IsParameterUsed(effect->GetParameterByName(nullptr, "worldViewProj"), shadowcast));
        // Only PS reads tint, and Shadowcast has no pixel shader, so use is judged for each
        // technique and not for the whole effect.
        EXPECT_FALSE(effect->IsParameterUsed(effect->GetParameterByName(nullptr, "tint"), shadowcast));
    }

    // Each start value differs from the expected one, so a getter that reports success without
    // writing would be noticed.
    BOOL instanced = FALSE;
    INT limit = 0;
    float bias = 0;
    EXPECT_EQ(effect->GetBool(effect->GetAnnotationByName(opaque, "instanced"), &instanced), D3D_OK);
    EXPECT_EQ(effect->GetInt(effect->GetAnnotationByName(opaque, "limit"), &limit), D3D_OK);
    EXPECT_EQ(effect->GetFloat(effect->GetAnnotationByName(opaque, "bias"), &bias), D3D_OK);
    EXPECT_TRUE(instanced);
    EXPECT_EQ(static_cast<UINT>(limit), c.elements);
    EXPECT_EQ(bias, -0.5f);
    EXPECT_EQ(effect->GetAnnotationByName(opaque, "absent"), nullptr);

    D3DXPASS_DESC pass{};
    // The last pass is P0 when there is one and P1 when there are two. P1 sets its pixel shader to
    // NULL, so the pixel function is null exactly in the two-pass variant.
    ASSERT_EQ(effect->GetPassDesc(effect->GetPass(opaque, c.opaquePasses - 1), &pass), D3D_OK);
    EXPECT_NE(pass.pVertexShaderFunction, nullptr);
    EXPECT_EQ(pass.pPixelShaderFunction == nullptr, c.opaquePasses == 2);
    // Passes count from 0, so the pass count itself is the first index past the end.
    EXPECT_EQ(effect->GetPass(opaque, c.opaquePasses), nullptr);
}

// With version 20 the #if fails and one pass is left; with 30 there are two. SHADOWS needs no
// value because the source only tests it with #ifdef.
INSTANTIATE_TEST_SUITE_P(
    Macros, EffectVariants,
    testing::Values(VariantCase{"model 2", {{"SHADER_VERSION", "20"}, {"SIZE", "8"}}, 1, false, 8},
                    VariantCase{"model 3 with shadows", {{"SHADER_VERSION", "30"}, {"SIZE", "40"}, {"SHADOWS", nullptr}},
                                2, true, 40}));

TEST_F(EffectTest, CompileErrorsComeAsTextOrWithoutABuffer)
{
    MemoryInclude include;
    include.files["broken.fxh"] = "float4 a;\n  float4 b\n";
    const std::string source = "#include \"broken.fxh\"\n";
    std::string error;
    compileEffect(source, error, {}, &include);
    EXPECT_EQ(error, "broken.fxh(2,10): error: unexpected end of file, expected ';'\n");
    // The include is closed even though parsing its text failed.
    EXPECT_EQ(include.log, (std::vector<std::string>{"open broken.fxh", "close broken.fxh"}));

    // Without an error buffer the result code alone reports the failure, and no compiler is handed
    // out.
    ID3DXEffectCompiler* compiler = nullptr;
    EXPECT_EQ(D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), nullptr, &include, 0x108,
                                       &compiler, nullptr),
              E_FAIL);
    EXPECT_EQ(compiler, nullptr);
}

TEST_F(EffectTest, CompiledBytesRepeatAndLoadInANewPoolWhileDamagedBytesAreRefused)
{
    std::string error;
    const std::vector<std::uint8_t> bytes = compileEffect(variants, error, {{"SIZE", "4"}});
    ASSERT_EQ(error, "");
    // Compares every byte, so anything that varied between two compilations of the same input
    // would show.
    EXPECT_EQ(compileEffect(variants, error, {{"SIZE", "4"}}), bytes);

    ID3DXEffectPool* pool = nullptr;
    ASSERT_EQ(D3DXCreateEffectPool(&pool), D3D_OK);
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device_.get(), bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr, 0x108,
                               pool, &effect, nullptr),
              D3D_OK);
    // The effect goes first. The pool then reaching 0 shows that the effect left no reference
    // behind on it.
    EXPECT_EQ(effect->Release(), 0u);
    EXPECT_EQ(pool->Release(), 0u);

    // Damages the first byte, one near the start and the last byte in turn. Flipping the lowest
    // bit changes the byte whatever its value.
    for (const std::size_t at : {std::size_t{0}, std::size_t{30}, bytes.size() - 1}) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[at] ^= 1;
        ID3DXBuffer* errors = nullptr;
        EXPECT_EQ(D3DXCreateEffect(device_.get(), damaged.data(), static_cast<UINT>(damaged.size()), nullptr, nullptr,
                                   0x108, nullptr, &effect, &errors),
                  D3DXERR_INVALIDDATA);
        // Before the first round effect still holds the pointer released above, so null here means
        // that the failing call cleared it.
        EXPECT_EQ(effect, nullptr);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(takeText(errors).rfind("memory: invalid compiled effect: ", 0), 0u) << at;
    }
    // These ten bytes are undamaged; it is the short length that gets refused.
    EXPECT_EQ(D3DXCreateEffect(device_.get(), bytes.data(), 10, nullptr, nullptr, 0x108, nullptr, &effect, nullptr),
              D3DXERR_INVALIDDATA);
}

TEST_F(EffectTest, CountsCompilationsAndFailsInjectedCalls)
{
    // Earlier tests in the same process may have compiled too, so exact counts need a reset first.
    d3dx9_test::resetCounts();
    std::string error;
    const std::vector<std::uint8_t> bytes = compileEffect(variants, error, {{"SIZE", "4"}});
    EXPECT_EQ(d3dx9_test::compilerCreations(), 1u);
    EXPECT_EQ(d3dx9_test::compilations(), 1u);

    d3dx9_test::failNextCall(d3dx9_test::Call::CreateEffectCompiler, E_OUTOFMEMORY);
    ID3DXEffectCompiler* compiler = nullptr;
    EXPECT_EQ(D3DXCreateEffectCompiler("", 0, nullptr, nullptr, 0, &compiler, nullptr), E_OUTOFMEMORY);
    d3dx9_test::failNextCall(d3dx9_test::Call::CreateEffectPool, E_FAIL);
    ID3DXEffectPool* pool = nullptr;
    EXPECT_EQ(D3DXCreateEffectPool(&pool), E_FAIL);
    EXPECT_EQ(pool, nullptr);
    d3dx9_test::failNextCall(d3dx9_test::Call::CreateEffect, E_OUTOFMEMORY);
    ID3DXEffect* effect = nullptr;
    EXPECT_EQ(D3DXCreateEffect(device_.get(), bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr, 0x108,
                               nullptr, &effect, nullptr),
              E_OUTOFMEMORY);
    // Still one: the creation that was made to fail is not counted.
    EXPECT_EQ(d3dx9_test::compilerCreations(), 1u);
    // Each failure was armed for one call.
    ASSERT_EQ(D3DXCreateEffectPool(&pool), D3D_OK);
    pool->Release();
}

TEST_F(EffectTest, TheProcessWidePlanCountsCallsOfEveryKindAndFailsTheNth)
{
    ID3DXEffectPool* pools[3] = {};
    ID3DXEffectCompiler* compiler = nullptr;
    // With these arguments the first call goes through, the second fails and the third goes
    // through again, whichever function each one calls.
    d3dx9_test::failCalls(1, 1, E_OUTOFMEMORY);
    EXPECT_EQ(D3DXCreateEffectPool(&pools[0]), D3D_OK);
    EXPECT_EQ(D3DXCreateEffectCompiler("", 0, nullptr, nullptr, 0, &compiler, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(d3dx9_test::lastFailedCall(), d3dx9_test::Call::CreateEffectCompiler);
    EXPECT_EQ(D3DXCreateEffectPool(&pools[1]), D3D_OK);
    d3dx9_test::stopFailingCalls();
    EXPECT_EQ(D3DXCreateEffectPool(&pools[2]), D3D_OK);
    // Four calls were made, but the last came after the plan was stopped and is not counted.
    EXPECT_EQ(d3dx9_test::countedCalls(), 3);
    // The failure hit the compiler, so all three pools exist and each needs its release.
    for (ID3DXEffectPool* pool : pools)
        pool->Release();
}

} // namespace
