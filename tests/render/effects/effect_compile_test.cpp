// Compiling variants: each compile statement becomes a combo of defines; equal combos share one
// compilation, new ones are compiled with the pins added.

#include "render/effects/effect_slots.h"
#include "tests/render/effects/effect_fixture.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using Defines = std::vector<std::pair<std::uint32_t, std::uint16_t>>;

// The flags' ids as the recorded defines carry them. The expected rows are compared by these
// numbers, so they must agree with the flag table.
constexpr std::uint32_t SHADER_VERSION = 0, NO_ALPHA = 11, ANIMATION_TYPE = 13, AS_PLANT = 15, QUALITY = 18,
                        BLENDED = 23, VERTEX_FOG = 29;

const char* libraryText = "// shared lighting code\nfloat4 vLightDir;\n";

class EffectCompile : public EffectFixture {
protected:
    EffectCompile()
    {
        // Two values in each of three dimensions. AS_PLANT and BLENDED hang on "high", so they
        // yield defines just when that value is chosen, and each statement requests one of them:
        // the first AS_PLANT, the second BLENDED.
        files({{"fx.lfx", lfx("SHADER_VERSION VERTEX_FOG", "",
                              "QUALITY low, high (AS_PLANT, BLENDED) {\n"
                              "  ANIMATION_TYPE RIGID, SKINED {\n"
                              "    NO_ALPHA not_used, true {\n"
                              "      compile fx (QUALITY, NO_ALPHA, AS_PLANT);\n"
                              "      compile lighting (ANIMATION_TYPE, BLENDED);\n"
                              "} } }",
                              "\ntechnique Opaque {}\n")},
               {"lighting.lfx", libraryText}});
        effect = Effect::getEffect("fx");
        // One pin gets a value and VERTEX_FOG is left alone, so the expected pins cover both a set
        // and an unset flag.
        FxFlags::globalState(SHADER_VERSION)->code = 3;
    }

    Effect* effect = nullptr;
};

struct ComboRow {
    // Places in the header's value lists, not codes: QUALITY at position 1 is "high", which is
    // defined with code 2.
    std::vector<std::uint32_t> positions; // QUALITY, ANIMATION_TYPE, NO_ALPHA
    // Per statement: the variant shared from (-1: compiled) and the defines compiled with.
    std::vector<std::pair<std::int32_t, Defines>> calls;
};

const Defines pins = {{SHADER_VERSION, 3}, {VERTEX_FOG, FxFlags::notSet}};

// The pins go behind the statement's own defines. The lists are compared in order, so this order
// is part of the expectation.
Defines withPins(Defines defines)
{
    defines.insert(defines.end(), pins.begin(), pins.end());
    return defines;
}

// The order of the rows matters: row v makes variant v, and a shared entry names an earlier row.
// In row 2 QUALITY and NO_ALPHA are as in row 0, so its first statement takes variant 0's result,
// while the new ANIMATION_TYPE makes its second one compile.
const ComboRow comboRows[] = {
    // A requested flag that no chosen value depends on gives no define; "not_used" gives none either.
    {{0, 0, 0}, {{-1, withPins({{QUALITY, 0}})}, {-1, withPins({{ANIMATION_TYPE, 0}})}}},
    // Dependencies of the chosen value are defined when the statement requests them.
    {{1, 0, 1},
     {{-1, withPins({{QUALITY, 2}, {NO_ALPHA, 1}, {AS_PLANT, 1}})},
      {-1, withPins({{ANIMATION_TYPE, 0}, {BLENDED, 1}})}}},
    // Equal combos share: the first statement's defines are those of variant 0.
    {{0, 1, 0}, {{0, {}}, {-1, withPins({{ANIMATION_TYPE, 1}})}}},
    // A dimension no statement lists changes nothing: both combos are shared.
    {{1, 0, 0}, {{-1, withPins({{QUALITY, 2}, {AS_PLANT, 1}})}, {1, {}}}},
};

TEST_F(EffectCompile, StatementsBecomeCombosThatAreCompiledOnceAndShared)
{
    ASSERT_NE(effect, nullptr);
    for (std::size_t v = 0; v < std::size(comboRows); ++v) {
        const ComboRow& row = comboRows[v];
        SCOPED_TRACE(v);
        compiler.calls.clear();
        Effect::VariantDesc desc{};
        std::copy(row.positions.begin(), row.positions.end(), desc.values);
        // A negative handle means that the variant has not been made yet; compileTech then makes
        // it and writes its index back.
        std::int32_t handle = effect->findVariant(desc);
        ASSERT_LT(handle, 0);
        ASSERT_TRUE(effect->compileTech(handle, true));
        EXPECT_EQ(handle, std::int32_t(v));
        ASSERT_EQ(compiler.calls.size(), row.calls.size());
        for (std::size_t c = 0; c < row.calls.size(); ++c) {
            const RecordingCompiler::Call& call = compiler.calls[c];
            const auto& [sharedFrom, defines] = row.calls[c];
            EXPECT_EQ(call.tech, &effect->techs[v]);
            // A shared combo still reaches the compiler, but with the variant that owns the
            // result. Its row lists no defines, so the checks below are skipped.
            if (sharedFrom >= 0) {
                EXPECT_EQ(call.owner, &effect->techs[sharedFrom]);
                EXPECT_EQ(call.passTypes, compiler.supplied) << "the owner's pass types";
                continue;
            }
            EXPECT_EQ(call.owner, nullptr);
            EXPECT_EQ(call.defines, defines);
            // The first statement names the effect itself and gets the text behind its header; the
            // second gets the library file, which has no header, whole.
            EXPECT_EQ(call.source, c == 0 ? "\ntechnique Opaque {}\n" : libraryText);
        }
        EXPECT_TRUE(effect->techs[v].compiled);
    }
    // The rows bring 2, 2, 1 and 1 new combos; the two shared statements add none.
    EXPECT_EQ(effect->comboCount, 6);
    // Variant 0's first statement was compiled with three defines, QUALITY and two pins, yet its
    // combo holds just QUALITY.
    EXPECT_EQ(effect->combos[0].defineCount, 1u) << "pins go to the list, not into the combo";
    EXPECT_EQ(compiler.effectNames.front(), "fx");
}

TEST_F(EffectCompile, WithoutCompileTheVariantIsOnlyMade)
{
    std::int32_t handle = -1;
    ASSERT_TRUE(effect->compileTech(handle, false));
    EXPECT_EQ(handle, 0);
    EXPECT_TRUE(compiler.calls.empty());
    EXPECT_FALSE(effect->techs[0].compiled);
}

TEST_F(EffectCompile, AFailedCompilationFailsTheCallButTheVariantStays)
{
    compiler.succeed = false;
    std::int32_t handle = -1;
    EXPECT_FALSE(effect->compileTech(handle, true));
    EXPECT_EQ(handle, 0);
    // The variant is kept although nothing was compiled, unlike when no effect slot is free, where
    // none is made.
    EXPECT_EQ(effect->variantCount, 1);
    EXPECT_EQ(compiler.calls.size(), 1u) << "the second statement is not tried";
}

TEST_F(EffectCompile, WithoutACompilerInstalledCompilationFails)
{
    VariantCompiler::install(nullptr);
    std::int32_t handle = -1;
    EXPECT_FALSE(effect->compileTech(handle, true));
    EXPECT_EQ(handle, 0);
}

// Eight pins and a statement whose flags and their dependencies give nine defines, less the dropped
// flags.
std::string crowdedEffect(const std::string& name, int droppedFlags)
{
    std::string flags = "QUALITY, PLANT_TYPE, AS_PLANT, BLENDED, NO_ALPHA, USE_NORMALMAP, WITH_SHADOWMAP, "
                        "USE_VERTEXCOLOR, TEXTURE_ANIMATION";
    // Each turn cuts the list at its last comma, so one turn drops TEXTURE_ANIMATION. The nine
    // names have eight commas; a ninth turn would find none and erase would throw.
    for (int i = 0; i < droppedFlags; ++i)
        flags.erase(flags.rfind(','));
    // The header still declares a dropped flag as a dependency. It gives no define because the
    // compile statement no longer requests it.
    return lfx("SHADER_VERSION SIMPLE_MODELS SIMPLE_STATICS USE_DEPTH_TEXTURE GLOBAL_ATTENUATION SOFT_PARTICLES "
               "VERTEX_FOG HAZE",
               "",
               "QUALITY high (AS_PLANT, BLENDED, NO_ALPHA, USE_NORMALMAP) {\n"
               "PLANT_TYPE GRASS (WITH_SHADOWMAP, USE_VERTEXCOLOR, TEXTURE_ANIMATION) {\n"
               "compile " + name + " (" + flags + "); } }");
}

TEST_F(EffectCompile, MoreThanSixteenDefinesWithThePinsFail)
{
    // With 8 pins, nine flags make 17 defines, one too many, and eight make exactly the 16
    // allowed.
    files({{"crowded.lfx", crowdedEffect("crowded", 0)}, {"full.lfx", crowdedEffect("full", 1)}});
    Effect* crowded = Effect::getEffect("crowded");
    Effect* full = Effect::getEffect("full");
    ASSERT_TRUE(crowded && full) << log.messages().back();

    std::int32_t handle = -1;
    EXPECT_FALSE(crowded->compileTech(handle, true));
    EXPECT_EQ(log.messages().back(), "Effect: failed to compile crowded with: too many defines");
    // The count is checked before the compiler is called, so it has recorded nothing.
    EXPECT_TRUE(compiler.calls.empty());

    // Reset because the failed call may have written the handle, and this effect has to start with
    // a variant of its own.
    handle = -1;
    EXPECT_TRUE(full->compileTech(handle, true));
    ASSERT_EQ(compiler.calls.size(), 1u);
    EXPECT_EQ(compiler.calls[0].defines.size(), 16u);
}

TEST_F(EffectCompile, AFullSlotTableFailsTheVariant)
{
    ASSERT_TRUE(effect);
    std::vector<std::unique_ptr<EffectTech>> fillers;
    // Counts up from whatever is in use already, as the fixture's effects may hold slots. Each
    // filler takes one through init and is kept alive to hold it.
    while (EffectSlots::count() < EffectSlots::capacity) {
        fillers.push_back(std::make_unique<EffectTech>());
        ASSERT_TRUE(fillers.back()->init("filler"));
    }
    std::int32_t handle = -1;
    EXPECT_FALSE(effect->compileTech(handle, true));
    EXPECT_EQ(log.messages().back(), "cant compile tech in effect fx: all effect slots are in use");
    EXPECT_EQ(effect->variantCount, 0);
    EXPECT_TRUE(compiler.calls.empty());

    // Destroying the fillers gives their slots back. The same effect then compiles with the handle
    // as the failed call left it, so that failure must not leave a half-made variant behind.
    fillers.clear();
    EXPECT_TRUE(effect->compileTech(handle, true));
    EXPECT_EQ(handle, 0);
}

} // namespace
