// The shader parameter registry, the global values and their setters, and parsing values.

#include "core/lexer.h"
#include "render/shaders/fx_param_texture.h"
#include "render/shaders/fx_params.h"
#include "tests/core/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

std::vector<float> floatsOf(const FxParamValue& value, std::size_t n)
{
    return std::vector<float>(value.floats(), value.floats() + n);
}

struct ParamRow {
    const char* name;
    std::uint32_t scope;
    std::uint32_t type;
};

constexpr std::uint32_t G = FxScopeGlobal, M = FxScopeMaterial, I = FxScopeInstance;

// Every parameter in id order: a row's place is its id.
const ParamRow paramRows[] = {
    {"mWorld", I, FxTypeFloat4x4}, {"mView", G, FxTypeFloat4x4}, {"mProjection", G, FxTypeFloat4x4},
    {"mViewProj", G, FxTypeFloat4x4}, {"vScrToTex", G, FxTypeFloat4}, {"mReflection", G, FxTypeFloat4x4},
    {"vViewPos", G, FxTypeFloat4}, {"vAmbient", G, FxTypeFloat4}, {"vDiffuse", G, FxTypeFloat4},
    {"vSpecular", G, FxTypeFloat4}, {"mLightInfo", I, FxTypeLightInfo}, {"vLightDir", G, FxTypeFloat4},
    {"fTime", G, FxTypeFloat}, {"tAlbedo", M, FxTypeTexture}, {"tCubemap", M, FxTypeTexture},
    {"tNormalmap", M, FxTypeTexture}, {"tDetail", M, FxTypeTexture}, {"tLightmap", M, FxTypeTexture},
    {"tHeightmap", M, FxTypeTexture}, {"tShadowMap", G, FxTypeTexture}, {"mShadowMap", G, FxTypeFloat4x4},
    {"vShadowCoeff", G, FxTypeFloat4}, {"vShakeParams", M, FxTypeFloat4}, {"vPlantAmbient", G, FxTypeFloat4},
    {"vPlantDiffuse", G, FxTypeFloat4}, {"vTexTr", I, FxTypeFloat4}, {"vMatProp", M, FxTypeFloat4},
    {"vInstData", I, FxTypeFloat4}, {"vPlentyFade", G, FxTypeFloat4}, {"tDiffLayer0", M, FxTypeTexture},
    {"tDiffLayer1", M, FxTypeTexture}, {"tDiffLayer2", M, FxTypeTexture}, {"tDiffLayer3", M, FxTypeTexture},
    {"vMatProp2", M, FxTypeFloat4}, {"vLandAmbient", G, FxTypeFloat4}, {"vLandDiffuse", G, FxTypeFloat4},
    {"vSepia", I, FxTypeFloat4}, {"vInstData1", I, FxTypeFloat4}, {"vScreenSize", G, FxTypeFloat4},
    {"vOcludeCoeffs", G, FxTypeFloat4}, {"tReflection", G, FxTypeTexture}, {"tGradient", M, FxTypeTexture},
    {"vWaterColor", G, FxTypeFloat4}, {"vWaterWave1", G, FxTypeFloat4}, {"vWaterWave2", G, FxTypeFloat4},
    {"vWaterMaterial", G, FxTypeFloat4}, {"vWaterDistortion", G, FxTypeFloat4}, {"tWReflection", G, FxTypeTexture},
    {"tWLightmap", G, FxTypeTexture}, {"tScreen", G, FxTypeTexture}, {"mGlobalFade", G, FxTypeFloat4x4},
    {"fAlphaFactor", I, FxTypeFloat}, {"vParticleAmbient", G, FxTypeFloat4}, {"vParticleDiffuse", G, FxTypeFloat4},
    {"vLandScale", G, FxTypeFloat4}, {"vLandTexScale", G, FxTypeFloat4}, {"vEyePlane", G, FxTypeFloat4},
    {"vClipDists", G, FxTypeFloat4}, {"tDeffered0", G, FxTypeTexture}, {"tDeffered1", G, FxTypeTexture},
    {"tDeffered2", G, FxTypeTexture}, {"tDeffered3", G, FxTypeTexture}, {"mViewInv", G, FxTypeFloat4x4},
    {"tDepth", G, FxTypeTexture}, {"vVertexFog", G, FxTypeFloat4}, {"tHaze", G, FxTypeTexture},
    {"vGamma", G, FxTypeFloat4},
};

TEST(FxParamRegistry, EveryRowKeepsItsIdNameScopeAndType)
{
    // An assertion rather than an expectation: the loop indexes the table by id, so a table
    // shorter than the registry would be read past its end.
    ASSERT_EQ(std::size(paramRows), FxParams::count);
    for (std::uint32_t id = 0; id < FxParams::count; ++id) {
        SCOPED_TRACE(paramRows[id].name);
        const FxParamDesc& param = *FxParams::desc(id);
        EXPECT_EQ(param.id, id);
        EXPECT_STREQ(param.name, paramRows[id].name);
        EXPECT_EQ(param.scope, paramRows[id].scope);
        EXPECT_EQ(param.type, paramRows[id].type);
    }
}

TEST(FxParamRegistry, NamesAndIdsMatchAndScopesAreCounted)
{
    EXPECT_EQ(FxParams::idByName("mWorld"), 0u);
    // The last id is 66, so the registry holds 67 parameters, the sum of the scope counts below:
    // 46 + 14 + 7.
    EXPECT_EQ(FxParams::idByName("vGamma"), 66u);
    // Parameter names are matched with regard to case.
    EXPECT_EQ(FxParams::idByName("MWORLD"), FxParams::none);
    std::uint32_t perScope[3] = {};
    for (std::uint32_t id = 0; id < FxParams::count; ++id) {
        EXPECT_EQ(FxParams::idByName(FxParams::desc(id)->name), id);
        // The scope is used as an index, so its values have to stay within 0 to 2. By the table
        // above, slot 0 counts globals, 1 materials and 2 instances.
        ++perScope[FxParams::desc(id)->scope];
    }
    EXPECT_EQ(perScope[0], 46u);
    EXPECT_EQ(perScope[1], 14u);
    EXPECT_EQ(perScope[2], 7u);
    EXPECT_EQ(FxParams::desc(FxParams::none), nullptr);
    EXPECT_EQ(FxParams::typeDesc(FxTypeLightInfo).floats, 8u);
}

TEST(FxParamGlobals, InitGivesEveryGlobalParameterAZeroedRecordOfItsOwn)
{
    FxParams::init();
    // A value is left behind on purpose, so that the second init has something to clear; on fresh
    // memory the zero check could pass without any clearing.
    FxParams::set_vGamma(std::vector<float>{1, 2, 3, 4}.data());
    FxParams::init();
    EXPECT_EQ(FxParams::globalValueCount(), 46u);
    for (std::uint32_t id = 0; id < FxParams::count; ++id) {
        SCOPED_TRACE(FxParams::desc(id)->name);
        FxParamValue* value = FxParams::globalValue(id);
        if (FxParams::desc(id)->scope != FxScopeGlobal) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        // Two parameters sharing a record would fail here, since a record holds one id.
        EXPECT_EQ(value->paramId, id);
        // Sixteen floats are checked whatever the type, so leftovers beyond a scalar's own float
        // would show as well.
        EXPECT_EQ(floatsOf(*value, 16), std::vector<float>(16, 0.0f));
    }
    // mWorld, id 0, is an instance parameter without a global record, which makes mView, id 1, the
    // first to draw from the pool.
    EXPECT_EQ(FxParams::globalValue(FxParams::mView), FxParams::poolValue(0)) << "records are taken from the pool in id order";
    EXPECT_EQ(FxParams::globalValue(FxParams::none), nullptr);
}

TEST(FxParamGlobals, OverridesStartCleared)
{
    FxParams::initOverrides();
    // The bound is inclusive: id 67, one past the last parameter, has to be answered as well.
    for (std::uint32_t id = 0; id <= FxParams::count; ++id)
        EXPECT_FALSE(FxParams::isOverridden(id));
}

// One setter that takes a pointer: the name finds the record it should write, and `copied` is 16
// for a matrix, 4 for a full vector and 3 where the fourth float is left alone.
struct FloatSetter {
    const char* name;
    void (*set)(const float*);
    std::size_t copied; // the floats taken from the argument; the rest of the first four keep their value
};

const FloatSetter floatSetters[] = {
    {"mView", FxParams::set_mView, 16},
    {"mProjection", FxParams::set_mProjection, 16},
    {"mViewProj", FxParams::set_mViewProj, 16},
    {"mReflection", FxParams::set_mReflection, 16},
    {"mShadowMap", FxParams::set_mShadowMap, 16},
    {"mGlobalFade", FxParams::set_mGlobalFade, 16},
    {"mViewInv", FxParams::set_mViewInv, 16},
    {"vScrToTex", FxParams::set_vScrToTex, 4},
    {"vShadowCoeff", FxParams::set_vShadowCoeff, 4},
    {"vPlentyFade", FxParams::set_vPlentyFade, 4},
    {"vScreenSize", FxParams::set_vScreenSize, 4},
    {"vOcludeCoeffs", FxParams::set_vOcludeCoeffs, 4},
    {"vWaterMaterial", FxParams::set_vWaterMaterial, 4},
    {"vLandScale", FxParams::set_vLandScale, 4},
    {"vLandTexScale", FxParams::set_vLandTexScale, 4},
    {"vEyePlane", FxParams::set_vEyePlane, 4},
    {"vClipDists", FxParams::set_vClipDists, 4},
    {"vVertexFog", FxParams::set_vVertexFog, 4},
    {"vGamma", FxParams::set_vGamma, 4},
    {"vViewPos", FxParams::set_vViewPos, 3},
    {"vAmbient", FxParams::set_vAmbient, 3},
    {"vDiffuse", FxParams::set_vDiffuse, 3},
    {"vSpecular", FxParams::set_vSpecular, 3},
    {"vLightDir", FxParams::set_vLightDir, 3},
    {"vPlantAmbient", FxParams::set_vPlantAmbient, 3},
    {"vPlantDiffuse", FxParams::set_vPlantDiffuse, 3},
    {"vParticleAmbient", FxParams::set_vParticleAmbient, 3},
    {"vParticleDiffuse", FxParams::set_vParticleDiffuse, 3},
    {"vLandAmbient", FxParams::set_vLandAmbient, 3},
    {"vLandDiffuse", FxParams::set_vLandDiffuse, 3},
    {"vWaterColor", FxParams::set_vWaterColor, 3},
    {"vWaterWave1", FxParams::set_vWaterWave1, 3},
    {"vWaterWave2", FxParams::set_vWaterWave2, 3},
    {"vWaterDistortion", FxParams::set_vWaterDistortion, 3},
};

TEST(FxParamSetters, EachFloatSetterCopiesItsFloatsIntoItsOwnParameterAndClearsExternal)
{
    // Sixteen values cover the widest setter, and being distinct, 1 to 16, they show a float
    // copied to the wrong place.
    std::vector<float> argument(16);
    std::iota(argument.begin(), argument.end(), 1.0f);
    for (const FloatSetter& setter : floatSetters) {
        SCOPED_TRACE(setter.name);
        // A fresh start for each setter keeps one row's result from passing for the next one's.
        FxParams::init();
        FxParamValue& value = *FxParams::globalValue(FxParams::idByName(setter.name));
        // The marker tells a three-float copy from a four-float one. After set_vViewPos the floats
        // are 1, 2, 3, -1; after set_vScrToTex they are 1, 2, 3, 4. External starts as true, so
        // the later false is the setter's doing.
        value.floats()[3] = -1.0f;
        value.external = true;
        setter.set(argument.data());
        std::vector<float> expected(argument.begin(), argument.begin() + setter.copied);
        if (setter.copied == 3)
            expected.push_back(-1.0f);
        EXPECT_EQ(floatsOf(value, expected.size()), expected);
        EXPECT_FALSE(value.external);
    }
}

TEST(FxParamSetters, ScalarAndTextureSettersStoreTheirArgument)
{
    FxParams::init();
    FxParams::set_fTime(2.5f);
    EXPECT_EQ(floatsOf(*FxParams::globalValue(FxParams::fTime), 1), std::vector<float>{2.5f});
    // fAlphaFactor is an instance parameter, so init gives it no global record and there is
    // nothing to read back; the call just has to return.
    FxParams::set_fAlphaFactor(0.5f);

    using TextureSetter = void (*)(CTexture*);
    const std::pair<const char*, TextureSetter> textureSetters[] = {
        {"tShadowMap", FxParams::set_tShadowMap},   {"tReflection", FxParams::set_tReflection},
        {"tWReflection", FxParams::set_tWReflection}, {"tWLightmap", FxParams::set_tWLightmap},
        {"tScreen", FxParams::set_tScreen},         {"tDeffered0", FxParams::set_tDeffered0},
        {"tDeffered1", FxParams::set_tDeffered1},   {"tDeffered2", FxParams::set_tDeffered2},
        {"tDeffered3", FxParams::set_tDeffered3},   {"tDepth", FxParams::set_tDepth},
        {"tHaze", FxParams::set_tHaze},
    };
    // The address is invented: this test compares it as a pointer and does not dereference it.
    auto* texture = reinterpret_cast<CTexture*>(std::uintptr_t(0x1000));
    for (const auto& [name, set] : textureSetters) {
        SCOPED_TRACE(name);
        FxParams::init();
        set(texture);
        // Every global texture is looked at, not just the one set, so a setter writing to a
        // neighbour's record fails too. Material textures have no global record and are skipped.
        for (std::uint32_t id = 0; id < FxParams::count; ++id) {
            if (FxParams::globalValue(id) && FxParams::desc(id)->type == FxTypeTexture) {
                EXPECT_EQ(textureOf(*FxParams::globalValue(id)), id == FxParams::idByName(name) ? texture : nullptr);
            }
        }
    }
}

// One text to parse for a parameter. The length of `floats` decides how many are compared, so a
// row may look past what its type fills.
struct ParseRow {
    const char* text;
    const char* param;
    bool result;
    std::vector<float> floats; // the value's first floats afterwards (each starts at 9)
    const char* rest;          // the next token left unread
};

// A short vector is padded with zero, as 1 2 3 gives 1 2 3 0, while a scalar leaves the second
// float at 9. mLightInfo takes empty braces and no numbers. A missing brace fails before anything
// is stored, but a fifth number fails after the first four are, and the offending token stays
// unread.
const ParseRow parseRows[] = {
    {"{ 1 2 3 4 } next", "vGamma", true, {1, 2, 3, 4}, "next"},
    {"{ 1 2 3 } next", "vGamma", true, {1, 2, 3, 0}, "next"},
    {"{ 1.5 } next", "fTime", true, {1.5f, 9}, "next"},
    {"{ 1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1 } next", "mView", true, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1},
     "next"},
    {"{ } next", "mLightInfo", true, {9, 9}, "next"},
    {"{ 1 } next", "mLightInfo", false, {9}, "1"},
    {"1 2 3 4 }", "vGamma", false, {9, 9, 9, 9}, "1"},
    {"{ 1 2 3 4 5 }", "vGamma", false, {1, 2, 3, 4}, "5"},
};

TEST(FxParamParse, ValuesBetweenBracesFollowTheParameterType)
{
    LogCapture log;
    for (const ParseRow& row : parseRows) {
        SCOPED_TRACE(row.text);
        FxParamValue value;
        // The id is set before parse, which picks the number of floats by the parameter's type.
        value.paramId = FxParams::idByName(row.param);
        // Starting from 9 tells a float that parse left alone from one it set to zero.
        std::fill(value.floats(), value.floats() + 16, 9.0f);
        Lexer lexer(row.text, int(std::strlen(row.text)), "value", 0);
        EXPECT_EQ(value.parse(lexer), row.result);
        EXPECT_EQ(floatsOf(value, row.floats.size()), row.floats);
        EXPECT_FALSE(value.external);
        LexerToken next;
        // The next token shows where parse stopped: behind the closing brace on success, at the
        // token it could not take on failure.
        ASSERT_TRUE(lexer.ReadToken(next));
        EXPECT_EQ(next.text, row.rest);
    }
}

} // namespace
