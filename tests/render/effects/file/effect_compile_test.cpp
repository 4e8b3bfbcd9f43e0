// Compiling variants: each compile statement becomes a combo of defines; equal combos share one
// compilation, new ones are compiled with the pins added.

#include "render/effects/tech/effect_slots.h"
#include "tests/render/effects/effect_fixture.h"
#include "tests/render/effects/effect_views.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using FxFlags::ANIMATION_TYPE, FxFlags::AS_PLANT, FxFlags::BLENDED, FxFlags::NO_ALPHA, FxFlags::QUALITY,
    FxFlags::SHADER_VERSION, FxFlags::VERTEX_FOG;
// Pass type indices, used both for techOfPassType and for the effects of a slot entry.
constexpr std::uint32_t opaque = 0, shadowcast = 2;

// Its technique is Shadowcast, while the default source of lfx() has Opaque. The two statements
// therefore fill different pass types of the same variant and can be checked apart.
const char* libraryText = "// shared lighting code\nfloat4 vLightDir;\ntechnique Shadowcast { pass P0 {} }\n";

// Loads one effect of 2 * 2 * 2 variants whose two statements list different flags, so that
// variants can agree on one statement and differ on the other.
class EffectCompile : public EffectFixture {
protected:
    EffectCompile()
    {
        // Has to come before getEffect, since files() clears the file system and mounts the
        // archive that holds these two texts.
        files({{"fx.lfx", lfx("SHADER_VERSION VERTEX_FOG", "",
                              "QUALITY low, high (AS_PLANT, BLENDED) {\n"
                              "  ANIMATION_TYPE RIGID, SKINED {\n"
                              "    NO_ALPHA not_used, true {\n"
                              "      compile fx (QUALITY, NO_ALPHA, AS_PLANT);\n"
                              "      compile lighting (ANIMATION_TYPE, BLENDED);\n"
                              "} } }")},
               {"lighting.lfx", libraryText}});
        effect = Effect::getEffect("fx");
        // Set after the effect is loaded and still expected in the defines, so a pin's value is
        // taken when a variant compiles, not when the header is read. VERTEX_FOG gets no value
        // here and shows up as notSet.
        FxFlags::globalState(SHADER_VERSION)->code = 3;
    }

    // The variant must already be made and hold a slot, because its slot index goes straight into
    // the slot table.
    ID3DXEffect* effectOf(std::int32_t variant, std::uint32_t passType) const
    {
        return EffectTechView(effect->techs[variant]).slotEntry().effect[passType];
    }

    Effect* effect = nullptr;
};

struct ComboRow {
    // Positions within each dimension's value list, not codes: "high" is position 1 of QUALITY,
    // but its define carries code 2.
    std::vector<std::uint32_t> positions; // QUALITY, ANIMATION_TYPE, NO_ALPHA
    // Per statement: the variant shared from (-1: compiled) and the defines compiled with, pins
    // included, as the cache record keeps them (sorted by flag).
    std::vector<std::pair<std::int32_t, Defines>> statements;
};

// Must equal the code that the fixture's constructor gives to SHADER_VERSION.
constexpr std::uint16_t pinned = 3;

// The order of the rows matters: a row's index is the variant index it must receive, and a shared
// statement names an earlier row. Two of the eight statements are shared, the first of row 2 with
// variant 0 and the second of row 3 with variant 1, which leaves six compilations.
const ComboRow comboRows[] = {
    // A requested flag that no chosen value depends on gives no define; "not_used" gives none either.
    {{0, 0, 0},
     {{-1, {{SHADER_VERSION, pinned}, {QUALITY, 0}, {VERTEX_FOG, FxFlags::notSet}}},
      {-1, {{SHADER_VERSION, pinned}, {ANIMATION_TYPE, 0}, {VERTEX_FOG, FxFlags::notSet}}}}},
    // Dependencies of the chosen value are defined when the statement requests them.
    {{1, 0, 1},
     {{-1, {{SHADER_VERSION, pinned}, {NO_ALPHA, 1}, {AS_PLANT, 1}, {QUALITY, 2}, {VERTEX_FOG, FxFlags::notSet}}},
      {-1, {{SHADER_VERSION, pinned}, {ANIMATION_TYPE, 0}, {BLENDED, 1}, {VERTEX_FOG, FxFlags::notSet}}}}},
    // Equal combos share: the first statement's defines are those of variant 0.
    {{0, 1, 0}, {{0, {}}, {-1, {{SHADER_VERSION, pinned}, {ANIMATION_TYPE, 1}, {VERTEX_FOG, FxFlags::notSet}}}}},
    // A dimension no statement lists changes nothing: both combos are shared.
    {{1, 0, 0}, {{-1, {{SHADER_VERSION, pinned}, {AS_PLANT, 1}, {QUALITY, 2}, {VERTEX_FOG, FxFlags::notSet}}}, {1, {}}}},
};

TEST_F(EffectCompile, StatementsBecomeCombosThatAreCompiledOnceAndShared)
{
    ASSERT_NE(effect, nullptr);
    // Statement 0 compiles the Opaque technique and statement 1 the Shadowcast one.
    const std::uint32_t statementPassType[] = {opaque, shadowcast};
    const char* recordNames[] = {"fx", "fx|lighting"};
    for (std::size_t v = 0; v < std::size(comboRows); ++v) {
        const ComboRow& row = comboRows[v];
        SCOPED_TRACE(v);
        // New records are appended, so those written for this variant start at the count taken
        // before it compiles.
        std::size_t record = cacheRecords().size();
        Effect::VariantDesc desc{};
        std::copy(row.positions.begin(), row.positions.end(), desc.values);
        // A variant not made yet comes back as a negative handle, which compileTech then replaces
        // with the index of the new variant.
        std::int32_t handle = effect->findVariant(desc);
        ASSERT_LT(handle, 0);
        ASSERT_TRUE(effect->compileTech(handle, true));
        EXPECT_EQ(handle, std::int32_t(v));
        const std::vector<CacheRecord> records = cacheRecords();
        for (std::size_t c = 0; c < row.statements.size(); ++c) {
            const auto& [sharedFrom, defines] = row.statements[c];
            const std::uint32_t passType = statementPassType[c];
            EXPECT_EQ(effect->techs[v].techOfPassType[passType], std::int32_t(c)) << "statement order";
            if (sharedFrom >= 0) {
                // Sharing means the very same effect object, not an equal one. No record is
                // written for it, so the record position stays where it is.
                EXPECT_EQ(effectOf(handle, passType), effectOf(sharedFrom, passType));
                continue;
            }
            ASSERT_LT(record, records.size());
            EXPECT_EQ(records[record].name, recordNames[c]);
            EXPECT_EQ(records[record].defines, defines);
            ++record;
        }
        // A record left over here would mean that a statement expected to be shared was compiled
        // again.
        EXPECT_EQ(record, records.size()) << "one record per compilation";
        EXPECT_TRUE(effect->techs[v].isCompiled());
    }
    EXPECT_EQ(EffectView(*effect).combos().size(), 6u);
    EXPECT_EQ(d3dx9_test::compilations(), 6u);
    // Variant 0's first combo holds only QUALITY, while its cache record holds three defines
    // because both pins were added.
    EXPECT_EQ(EffectView(*effect).combos()[0].defineCount, 1u) << "pins go to the list, not into the combo";
}

TEST_F(EffectCompile, WithoutCompileTheVariantIsOnlyMade)
{
    std::int32_t handle = -1;
    // The assignment yields handle itself, so the second call can write the new index into it. The
    // && makes the compiled variant first and the uncompiled one second, giving indices 0 and 1.
    ASSERT_TRUE(effect->compileTech(handle, true) && effect->compileTech(handle = -2, false));
    EXPECT_EQ(handle, 1);
    EXPECT_EQ(d3dx9_test::compilerCreations(), 2u) << "only the first variant's statements";
    EXPECT_FALSE(effect->techs[1].isCompiled());
    EXPECT_EQ(EffectTechView(effect->techs[1]).techCount(), 0u);
}

TEST_F(EffectCompile, AFailedCompilationFailsTheCallButTheVariantStays)
{
    // Only the next compilation is made to fail. The second statement would succeed if it were
    // tried, so the single compiler creation below shows that the call stops at the first failure.
    d3dx9_test::failNextCall(d3dx9_test::Call::CompileEffect, E_FAIL);
    std::int32_t handle = -1;
    EXPECT_FALSE(effect->compileTech(handle, true));
    EXPECT_EQ(handle, 0);
    // The variant made before the failure keeps index 0 and merely stays uncompiled.
    EXPECT_EQ(effect->variantCount, 1);
    EXPECT_FALSE(effect->techs[0].isCompiled());
    EXPECT_EQ(d3dx9_test::compilerCreations(), 1u) << "the second statement is not tried";
    EXPECT_EQ(log.messages().back(), "Effect: failed to compile fx with: No D3DX error message.");
    EXPECT_TRUE(cacheRecords().empty());

    // The failed combo is not kept: a variant of the same inputs compiles again.
    EXPECT_EQ(EffectView(*effect).combos().size(), 0u);
    handle = ~2; // differs only in ANIMATION_TYPE, which the first statement does not list
    EXPECT_TRUE(effect->compileTech(handle, true));
    // Both statements of the second variant compile and the failed attempt is not counted. Had the
    // failed combo been kept, the first statement would have found it and shared it.
    EXPECT_EQ(d3dx9_test::compilations(), 2u);
    EXPECT_EQ(effect->techs[1].techOfPassType[opaque], 0);
}

// Eight pins and a statement whose flags and their dependencies give nine defines, less the dropped
// flags.
std::string crowdedEffect(const std::string& name, int droppedFlags)
{
    // Two dimension flags and the seven dependencies of their chosen values, nine defines in all.
    // The dependencies are spread over two values because a single value with five is refused by
    // the header parser.
    std::string flags = "QUALITY, PLANT_TYPE, AS_PLANT, BLENDED, NO_ALPHA, USE_NORMALMAP, WITH_SHADOWMAP, "
                        "USE_VERTEXCOLOR, TEXTURE_ANIMATION";
    // Each round cuts the text from its last comma on, so flags go from the end: one round removes
    // TEXTURE_ANIMATION and leaves eight.
    for (int i = 0; i < droppedFlags; ++i)
        flags.erase(flags.rfind(','));
    return lfx("SHADER_VERSION SIMPLE_MODELS SIMPLE_STATICS USE_DEPTH_TEXTURE GLOBAL_ATTENUATION SOFT_PARTICLES "
               "VERTEX_FOG HAZE",
               "",
               "QUALITY high (AS_PLANT, BLENDED, NO_ALPHA, USE_NORMALMAP) {\n"
               "PLANT_TYPE GRASS (WITH_SHADOWMAP, USE_VERTEXCOLOR, TEXTURE_ANIMATION) {\n"
               "compile " + name + " (" + flags + "); } }");
}

// Probes both sides of the limit: 8 pins with 9 defines make 17 and fail, 8 pins with 8 defines
// make 16 and compile.
TEST_F(EffectCompile, MoreThanSixteenDefinesWithThePinsFail)
{
    files({{"crowded.lfx", crowdedEffect("crowded", 0)}, {"full.lfx", crowdedEffect("full", 1)}});
    Effect* crowded = Effect::getEffect("crowded");
    Effect* full = Effect::getEffect("full");
    ASSERT_TRUE(crowded && full) << log.messages().back();

    std::int32_t handle = -1;
    EXPECT_FALSE(crowded->compileTech(handle, true));
    EXPECT_EQ(log.messages().back(), "Effect: failed to compile crowded with: too many defines");
    // The count is checked before a compiler is created.
    EXPECT_EQ(d3dx9_test::compilerCreations(), 0u);

    handle = -1;
    EXPECT_TRUE(full->compileTech(handle, true));
    const std::vector<CacheRecord> records = cacheRecords();
    ASSERT_EQ(records.size(), 1u);
    // Sixteen is also what the record can hold: cacheRecords reads entries of 8 bytes from offset
    // 128 and finds the count at offset 256.
    EXPECT_EQ(records[0].defines.size(), 16u);
}

TEST_F(EffectCompile, AFullSlotTableFailsTheVariant)
{
    ASSERT_TRUE(effect);
    std::vector<std::unique_ptr<EffectTech>> fillers;
    // Each initialized filler takes one slot, so the loop ends with none left for the effect's own
    // variant.
    while (EffectSlots::count() < EffectSlots::capacity) {
        fillers.push_back(std::make_unique<EffectTech>());
        ASSERT_TRUE(fillers.back()->init("filler"));
    }
    std::int32_t handle = -1;
    EXPECT_FALSE(effect->compileTech(handle, true));
    EXPECT_EQ(log.messages().back(), "cant compile tech in effect fx: all effect slots are in use");
    // Unlike after a failed compilation, no variant remains when there was no slot for it.
    EXPECT_EQ(effect->variantCount, 0);
    EXPECT_EQ(d3dx9_test::compilerCreations(), 0u);

    // Destroying the fillers gives their slots back. The same handle is then passed again without
    // a reset, so the failed call must have left it asking for variant 0.
    fillers.clear();
    EXPECT_TRUE(effect->compileTech(handle, true));
    EXPECT_EQ(handle, 0);
}

} // namespace
