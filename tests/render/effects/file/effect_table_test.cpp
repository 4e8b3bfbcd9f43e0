// The effect table: effects by name, its limits, and reloading effects.

#include "platform/alloc/velmet_test.h"
#include "render/effects/file/sd_data_chunk.h"
#include "tests/render/effects/effect_describe.h"
#include "tests/render/effects/effect_fixture.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

namespace {

// Looks effects up by name, fills the table to its limits and forces reloads, checking the
// returned entries and the log after each step. A test begins with one file, fx.lfx, which pins
// SHADER_VERSION and offers two QUALITY variants. The expected indexes and line counts rely on the
// table and log being empty at the start. A test that needs other content replaces the file
// through files() and then triggers a reload, by changing the pinned flag or by reloadAll().
class EffectTable : public EffectFixture {
protected:
    // twoQualities is declared below, but member initialisers run before this body, so its text is
    // ready here.
    EffectTable() { files({{"fx.lfx", twoQualities}}); }

    const std::string twoQualities = lfx("SHADER_VERSION", "", "QUALITY low, high { compile fx (QUALITY); }");
};

TEST_F(EffectTable, ANameGivesOneEntryAndPlusTokensMakeAnotherFromTheSameFile)
{
    Effect* plain = Effect::getEffect("fx");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Effect::getEffect("fx"), plain);
    Effect* instanced = Effect::getEffect("fx+INSTANCING");
    ASSERT_NE(instanced, nullptr);
    EXPECT_NE(instanced, plain);
    // The plain name took entry 0, so the name with a token gets the next one although both read
    // fx.lfx.
    EXPECT_EQ(instanced->index, 1);
    EXPECT_EQ(instanced->name, "fx+INSTANCING");
    EXPECT_EQ(describe(*instanced), describe(*plain));
    EXPECT_STREQ(Effect::fileNameOf("fx+INSTANCING+SKIN"), "fx.lfx");
}

TEST_F(EffectTable, AMissingFileGivesNullSilentlyAndTheEntryBack)
{
    EXPECT_EQ(Effect::getEffect("missing"), nullptr);
    EXPECT_TRUE(log.lines().empty());
    Effect* effect = Effect::getEffect("fx");
    ASSERT_NE(effect, nullptr);
    // The failed lookup before would have left this at 1 had it kept its entry.
    EXPECT_EQ(effect->index, 0);
}

TEST_F(EffectTable, ASourceThatCannotBeHeldIsNotSilent)
{
    SDDataChunk source;
    {
        // The failure lives only in this block and is gone before the log is read.
        const velmet_test::ScopedAllocationFailure failure(0);
        EXPECT_FALSE(source.hold("text", 4, "fx"));
    }
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Effect: cannot hold the source fx of 4 bytes: out of memory"});
}

TEST_F(EffectTable, NamesOverSixtyThreeBytesAndAThirtyThirdEffectAreRefused)
{
    // 63 bytes are accepted; with "+X" the name has 65 and is refused with one log line.
    const std::string longest(63, 'a');
    files({{longest + ".lfx", twoQualities}, {"fx.lfx", twoQualities}});
    EXPECT_NE(Effect::getEffect(longest.c_str()), nullptr);
    EXPECT_EQ(Effect::getEffect((longest + "+X").c_str()), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);

    // The long name holds one of the 32 entries, so T1 to T31 fill the table and T32 is one too
    // many.
    for (int i = 1; i < 32; ++i)
        ASSERT_NE(Effect::getEffect(("fx+T" + std::to_string(i)).c_str()), nullptr);
    EXPECT_EQ(Effect::getEffect("fx+T32"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_NE(Effect::getEffect("fx+T31"), nullptr) << "loaded effects are still found";
}

TEST_F(EffectTable, ReloadingBringsVariantsBackUnderTheirIndexes)
{
    Effect* effect = Effect::getEffect("fx");
    // Handles are complements of linear indexes: ~1 is -2 for high, ~0 is -1 for low. High is
    // asked for first and so becomes variant 0.
    std::int32_t high = -2, low = -1;
    ASSERT_TRUE(effect->compileTech(high, true));
    ASSERT_TRUE(effect->compileTech(low, false));
    ASSERT_EQ(cacheRecords().size(), 1u);

    // The effect pins this flag, so setting it reloads the effect within the call; the pointer
    // held here stays valid.
    FxFlags::setGlobalFlag(FxFlags::SHADER_VERSION, 3);
    EXPECT_EQ(effect->variantCount, 2);
    // Variants return in the order they were made, high before low, not in linear order.
    EXPECT_EQ(effect->variants[0].linear, 1u);
    EXPECT_EQ(effect->variants[1].linear, 0u);
    EXPECT_TRUE(effect->techs[0].isCompiled());
    EXPECT_FALSE(effect->techs[1].isCompiled()) << "a variant that was not compiled is only made again";
    EXPECT_EQ(effect->techs[0].techOfPassType[0], 0) << "the compiled variant has its technique again";
    EXPECT_EQ(EffectTechView(effect->techs[1]).techCount(), 0u);
    const std::vector<CacheRecord> records = cacheRecords();
    ASSERT_EQ(records.size(), 2u);
    // QUALITY has the value 2 for high although its position in the dimension is 1.
    EXPECT_EQ(records[1].defines, (Defines{{FxFlags::SHADER_VERSION, 3}, {FxFlags::QUALITY, 2}}));

    FxFlags::setGlobalFlag(FxFlags::SIMPLE_STATICS, 1);
    // The two are high's first compilation and the one made by the reload.
    EXPECT_EQ(d3dx9_test::compilations(), 2u) << "an effect that does not pin the flag stays";
}

TEST_F(EffectTable, AnEditedFileIsReloadedAndHandlesOutsideItsNewSpaceAreRefused)
{
    Effect* effect = Effect::getEffect("fx");
    std::int32_t high = -2;
    ASSERT_TRUE(effect->compileTech(high, true));

    // Without a dimension the space has a single variant, so high's linear index 1 lies outside it
    // and cannot be brought back.
    files({{"fx.lfx", lfx("SHADER_VERSION", "", "compile fx ();")}});
    Effect::reloadAll();
    EXPECT_TRUE(effect->isLoaded());
    EXPECT_EQ(effect->variantTotal, 1);
    EXPECT_EQ(effect->variantCount, 0);
    EXPECT_EQ(log.messages().back(), "cant compile tech in effect fx");
}

TEST_F(EffectTable, AFailedReloadLeavesTheEntryEmpty)
{
    Effect* effect = Effect::getEffect("fx");
    files({{"fx.lfx", "FxHeader { GlobalPins { SHADER_VERSION } }"}});
    // Replacing the file changes nothing by itself; the loaded effect pins this flag, so the
    // change makes it read the new text, which fails to load.
    FxFlags::setGlobalFlag(FxFlags::SHADER_VERSION, 2);
    EXPECT_FALSE(effect->isLoaded());
    EXPECT_EQ(effect->name, "");
    EXPECT_EQ(log.messages().back(), "cant reload effect fx");
}

} // namespace
