// The effect files the engine's artists write (tests/render/effects/data), read from a folder archive:
// what their headers declare and how their whole variant space compiles.

#include "platform/win32/path_translation.h"
#include "tests/render/effects/effect_describe.h"
#include "tests/render/effects/effect_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Reads in binary mode so that line endings stay byte for byte, because the result is compared
// with the text handed to the compiler. A file that cannot be opened gives an empty string.
std::string fileText(const std::string& name)
{
    std::ifstream in(std::string(EFFECT_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EffectFiles : public EffectFixture {
protected:
    EffectFiles() { EXPECT_TRUE(manager.mount("filesystem", win32::toDrivePath(EFFECT_TEST_DATA))); }

    // Instantiates and compiles every variant; returns {compilations, shares}.
    std::pair<int, int> compileAll(Effect& effect)
    {
        compiler.calls.clear();
        // Every variant is asked for in linear order, so on a freshly loaded effect the variant's
        // index equals linear.
        for (std::int32_t linear = 0; linear < effect.variantTotal; ++linear) {
            // The complement asks for a variant by its linear position: 0 becomes -1, 5 becomes
            // -6. It needs a variable because compileTech writes the variant's index back.
            std::int32_t handle = ~linear;
            EXPECT_TRUE(effect.compileTech(handle, true));
        }
        int compilations = 0;
        // A call without an owner is a fresh compilation; the calls left over are shares.
        for (const RecordingCompiler::Call& call : compiler.calls)
            compilations += call.owner == nullptr;
        return {compilations, int(compiler.calls.size()) - compilations};
    }
};

// The 2 * 2 * 3 values give 12 variants with two statements each, so 24 calls. The main source
// compiles 12 times and the shadow caster once per ANIMATION_TYPE value, which makes 14
// compilations and 10 shares.
TEST_F(EffectFiles, LitDeclaresItsSpaceAndCompilesTwelveVariantsAndTwoShadowCasters)
{
    Effect* lit = Effect::getEffect("lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(describe(*lit),
              "pins: SHADER_VERSION,VERTEX_FOG | slots: g mViewProj=0 g vViewPos=1 g vAmbient=2 g vDiffuse=3 "
              "g vSpecular=4 g vLightDir=5 g fTime=6 g tShadowMap=7 g mShadowMap=8 g vShadowCoeff=9 g vVertexFog=10 "
              "m tAlbedo=0 m tNormalmap=1 m vMatProp=2 i mWorld=0 i vTexTr=2 i vInstData=1 | counts 11/3/3 "
              "| dims: USE_NORMALMAP(not_used,true) codes 1:1 notUsed 0; ANIMATION_TYPE(RIGID,SKINED) codes 0:0 1:1; "
              "QUALITY(low,medium,high[WITH_SHADOWMAP]) codes 0:0 1:1 2:2 | total 12 "
              "| compile lit(USE_NORMALMAP,ANIMATION_TYPE,QUALITY,WITH_SHADOWMAP) | compile shadowcast(ANIMATION_TYPE)");
    EXPECT_EQ(compileAll(*lit), std::make_pair(14, 10));

    const std::string text = fileText("lit.lfx");
    EXPECT_EQ(compilerText(lit->sources[0]), text.substr(text.find("\n\n#define RIGID")));
    EXPECT_EQ(compilerText(lit->sources[1]), fileText("shadowcast.lfx"));
}

TEST_F(EffectFiles, PlantsShareOneShadowCasterAcrossTheirVariants)
{
    Effect* plants = Effect::getEffect("plants+INSTANCING");
    ASSERT_NE(plants, nullptr);
    EXPECT_EQ(plants->variantTotal, 6);
    EXPECT_EQ(plants->paramCount[FxScopeInstance], 3);
    EXPECT_EQ(compileAll(*plants), std::make_pair(7, 5));
    EXPECT_EQ(compiler.effectNames.front(), "plants+INSTANCING");

    // The statement's own flags come first, then the switch the grass value depends on.
    Effect::VariantDesc grassBlended{};
    grassBlended.values[0] = 2;
    grassBlended.values[1] = 1;
    const std::int32_t grass = plants->findVariant(grassBlended);
    ASSERT_GE(grass, 0);
    // Each variant made two calls, one per statement, so the first statement of variant n is call
    // 2 * n. This holds only after compileAll has cleared and refilled the list.
    EXPECT_EQ(compiler.calls[std::size_t(2 * grass)].defines,
              (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{14, 2}, {23, 1}, {15, 1}, {2, FxFlags::notSet}}));
}

} // namespace
