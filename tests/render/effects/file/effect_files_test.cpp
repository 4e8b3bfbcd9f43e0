// The effect files the engine's artists write (tests/render/effects/data), read from a folder archive:
// what their headers declare and how their whole variant space compiles.

#include "platform/win32/path_translation.h"
#include "tests/render/effects/effect_describe.h"
#include "tests/render/effects/effect_fixture.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps line endings as they are on disk, which the exact comparison with the loaded
// sources needs. A file that cannot be opened yields an empty string.
std::string fileText(const std::string& name)
{
    std::ifstream in(std::string(EFFECT_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EffectFiles : public EffectFixture {
protected:
    // The base fixture has already registered the archive types and mounted "Data", so this only
    // adds the folder of effect files to the same manager.
    EffectFiles() { EXPECT_TRUE(manager.mount("filesystem", win32::toDrivePath(EFFECT_TEST_DATA))); }

    // Instantiates and compiles every variant; returns {compilations, shares}.
    std::pair<int, int> compileAll(Effect& effect)
    {
        // The counter runs on across effects, so only the difference belongs to this call.
        const unsigned before = d3dx9_test::compilations();
        for (std::int32_t linear = 0; linear < effect.variantTotal; ++linear) {
            std::int32_t handle = ~linear;
            EXPECT_TRUE(effect.compileTech(handle, true)) << log.messages().back();
        }
        const int compilations = int(d3dx9_test::compilations() - before);
        // Each variant runs each compile statement once, so whatever was not compiled was shared:
        // for lit 12 * 2 - 14 = 10. A failed compilation would also land among the shares, which
        // is why every call is checked above.
        return {compilations, effect.variantTotal * std::int32_t(EffectView(effect).compiles().size()) - compilations};
    }
};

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
    // The first source is the effect's own file without its header, so the expected text starts at
    // the blank line after the header. The second source is a whole file.
    EXPECT_EQ(compilerText(EffectView(*lit).sources()[0]), text.substr(text.find("\n\n#define RIGID")));
    EXPECT_EQ(compilerText(EffectView(*lit).sources()[1]), fileText("shadowcast.lfx"));
}

// Six variants with two statements make 12 requests: six compilations of the plants source and one
// shadow caster, which the other five variants share.
TEST_F(EffectFiles, PlantsShareOneShadowCasterAcrossTheirVariants)
{
    Effect* plants = Effect::getEffect("plants+INSTANCING");
    ASSERT_NE(plants, nullptr);
    EXPECT_EQ(plants->variantTotal, 6);
    EXPECT_EQ(EffectView(*plants).paramCount(FxScopeInstance), 3);
    EXPECT_EQ(compileAll(*plants), std::make_pair(7, 5));
    const std::vector<CacheRecord> records = cacheRecords();
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records.front().name, "plants+INSTANCING");

    // The statement's own flags come first, then the switch the grass value depends on.
    Effect::VariantDesc grassBlended{};
    // These are positions in the first and second dimension, not codes. With 3 * 2 values this
    // picks the last of each.
    grassBlended.values[0] = 2;
    grassBlended.values[1] = 1;
    const std::int32_t grass = plants->findVariant(grassBlended);
    ASSERT_GE(grass, 0);
    const std::span<const Effect::Combo> combos = EffectView(*plants).combos();
    // The owner is the variant that compiled the combo first. The search finds an entry only
    // because this variant compiled its first statement itself; a shared combo would carry another
    // variant's address.
    const auto compiled = std::find_if(combos.begin(), combos.end(), [&](const Effect::Combo& c) {
        return c.owner == &plants->techs[grass] && c.source == 0;
    });
    ASSERT_NE(compiled, combos.end());
    // Kept in the order in which the combo was built, whereas the cache record below is sorted by
    // flag and includes the pin.
    Defines built;
    for (std::uint32_t i = 0; i < compiled->defineCount; ++i)
        built.emplace_back(compiled->defines[i].flag, compiled->defines[i].code);
    EXPECT_EQ(built, (Defines{{FxFlags::PLANT_TYPE, 2}, {FxFlags::BLENDED, 1}, {FxFlags::AS_PLANT, 1}}));
    // Each combo was compiled once, in the order of the records; the pin joins the sorted list.
    EXPECT_EQ(records[std::size_t(compiled - combos.begin())].defines,
              (Defines{{FxFlags::SIMPLE_MODELS, FxFlags::notSet},
                       {FxFlags::PLANT_TYPE, 2},
                       {FxFlags::AS_PLANT, 1},
                       {FxFlags::BLENDED, 1}}));
}

} // namespace
