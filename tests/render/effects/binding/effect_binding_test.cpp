// Effect bindings: the variant a material selects, changing flags, the sort key and instance values.

#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "tests/render/effects/effect_fixture.h"

#include <gtest/gtest.h>

namespace {

using FxFlags::ANIMATION_TYPE, FxFlags::NO_ALPHA, FxFlags::QUALITY;

class EffectBindingTest : public EffectFixture {
protected:
    EffectBindingTest()
    {
        // The effect fx has 3 * 2 variants, with index = 2 * position of QUALITY + position of
        // ANIMATION_TYPE. A position is the place in the list, not the code: not_used is code -1
        // at position 1, high is code 2 at position 2. High with RIGID is therefore 2 * 2 + 0 = 4.
        files({{"other.lfx", lfx("", "", "compile other ();")},
               {"fx.lfx", lfx("", "mWorld vInstData tAlbedo",
                              "QUALITY low, not_used, high { ANIMATION_TYPE RIGID, SKINED { compile fx (); } }")}});
        // Loaded first so that fx gets index 1 and the top byte of its sort keys is not zero.
        Effect::getEffect("other");
        material.effect = Effect::getEffect("fx");
    }

    // Replaces the material's settings; entries of a longer earlier list stay in the array behind
    // the new count.
    void settings(std::initializer_list<MaterialFlagSetting> list)
    {
        material.flagSettingCount = std::uint32_t(list.size());
        std::copy(list.begin(), list.end(), material.flagSettings);
    }

    // A binding keeps a pointer to its material, so the material lives as long as the fixture.
    Material material;
};

struct InitRow {
    const char* what;
    std::vector<MaterialFlagSetting> settings;
    // A variant not instantiated yet is held as ~index and is negative; the first instantiated one
    // is 0.
    std::int32_t variant;
    std::int16_t quality;
    std::int16_t animation;
};

// A setting whose flag or code the effect does not offer leaves the first value in place. In the
// last row QUALITY ends at position 0 and ANIMATION_TYPE at position 1, so the index is 2 * 0 + 1
// = 1 and the variant ~1.
const InitRow initRows[] = {
    {"no settings: the first value of every dimension", {}, -1, 0, 0},
    {"a chosen value", {{QUALITY, 2}}, ~4, 2, 0},
    {"-1 chooses not_used", {{QUALITY, -1}}, ~2, -1, 0},
    {"a code the dimension does not offer", {{QUALITY, 1}}, -1, 0, 0},
    {"a flag that is no dimension", {{NO_ALPHA, 1}}, -1, 0, 0},
    {"a later setting wins", {{QUALITY, 2}, {ANIMATION_TYPE, 1}, {QUALITY, 0}}, ~1, 0, 1},
};

TEST_F(EffectBindingTest, InitSelectsTheVariantOfTheMaterialsSettings)
{
    ASSERT_EQ(material.effect->index, 1);
    for (const InitRow& row : initRows) {
        SCOPED_TRACE(row.what);
        material.flagSettingCount = std::uint32_t(row.settings.size());
        std::copy(row.settings.begin(), row.settings.end(), material.flagSettings);
        EffectBinding binding;
        binding.init(&material);
        EXPECT_EQ(binding.material, &material);
        EXPECT_EQ(binding.variant, row.variant);
        EXPECT_EQ(binding.getFlag(QUALITY), row.quality);
        EXPECT_EQ(binding.getFlag(ANIMATION_TYPE), row.animation);
        // Holds even for the row that sets NO_ALPHA to 1, since the effect has no such dimension.
        EXPECT_EQ(binding.getFlag(NO_ALPHA), -1);
        // The effect's index fills the top byte and the variant's low byte the one below: ~4 gives
        // 0xFB, so the key is 0x01FB0000.
        EXPECT_EQ(binding.sortKey, 0x01000000u | (std::uint32_t(row.variant) & 0xFF) << 16);
    }
}

TEST_F(EffectBindingTest, InitFindsAnInstantiatedVariantByItsIndex)
{
    // High with SKINED is index 5. Once compiled it is variant 0, and init has to find that for
    // the same settings instead of ~5.
    std::int32_t handle = ~5;
    ASSERT_TRUE(material.effect->compileTech(handle, false));
    settings({{QUALITY, 2}, {ANIMATION_TYPE, 1}});
    EffectBinding binding;
    binding.init(&material);
    EXPECT_EQ(binding.variant, 0);
    EXPECT_EQ(binding.sortKey, 0x01000000u);
}

struct SetFlagRow {
    const char* what;
    std::uint32_t flag;
    std::int16_t code;
    bool result;
    std::int32_t variant; // afterwards, starting from the instantiated variant 0 (QUALITY high, RIGID)
};

const SetFlagRow setFlagRows[] = {
    {"a flag that is no dimension", NO_ALPHA, 1, false, 0},
    {"a code the dimension does not offer", QUALITY, 1, false, 0},
    {"the code the variant has", QUALITY, 2, true, 0},
    {"another code", QUALITY, -1, true, ~2},
    {"another dimension", ANIMATION_TYPE, 1, true, ~5},
};

TEST_F(EffectBindingTest, SetFlagMovesToTheVariantDifferingInThatDimension)
{
    std::int32_t handle = ~4;
    ASSERT_TRUE(material.effect->compileTech(handle, false));
    settings({{QUALITY, 2}});
    for (const SetFlagRow& row : setFlagRows) {
        SCOPED_TRACE(row.what);
        EffectBinding binding;
        binding.init(&material);
        ASSERT_EQ(binding.variant, 0);
        // After init the key is 0x01000000; zeroing it makes a needless recomputation visible.
        binding.sortKey = 0;
        EXPECT_EQ(binding.setFlag(row.flag, row.code), row.result);
        EXPECT_EQ(binding.variant, row.variant);
        EXPECT_EQ(binding.sortKey, row.variant == 0 ? 0u : 0x01000000u | (std::uint32_t(row.variant) & 0xFF) << 16)
            << "the key is recomputed only when the variant changes";
        if (row.result) {
            EXPECT_EQ(binding.getFlag(row.flag), row.code);
        }
    }

    EffectBinding binding;
    binding.init(&material);
    // Low with RIGID is index 0 and not instantiated, so the variant is ~0, which is -1. Going
    // back to high has to find the compiled variant 0 again and not ~4.
    ASSERT_TRUE(binding.setFlag(QUALITY, 0));
    EXPECT_EQ(binding.variant, -1);
    ASSERT_TRUE(binding.setFlag(QUALITY, 2));
    EXPECT_EQ(binding.variant, 0) << "back on the instantiated variant";
}

TEST_F(EffectBindingTest, InstanceValuesGoToTheEffectsSlotsAndOthersAreIgnored)
{
    EffectBinding binding;
    for (const InstanceSlot& slot : binding.instanceSlots) {
        EXPECT_EQ(slot.data, nullptr);
        EXPECT_EQ(slot.count, 0);
    }
    binding.init(&material);

    float world[32] = {};
    float data[4] = {1, 2, 3, 4};
    // The set calls store the caller's pointer without copying, so the array must outlive its use
    // by the binding. The effect does not list vSepia and fAlphaFactor, so their calls leave the
    // slots alone.
    binding.setInstance_mWorld(world, 2);
    binding.setInstance_vInstData(data, 1);
    binding.setInstance_vSepia(data, 1);
    binding.setInstance_fAlphaFactor(data, 1);
    EXPECT_EQ(binding.instanceSlots[0].data, world);
    EXPECT_EQ(binding.instanceSlots[0].count, 2);
    EXPECT_EQ(binding.instanceSlots[1].data, data);
    EXPECT_EQ(binding.instanceSlots[2].data, nullptr);

    float* read = nullptr;
    binding.getInstance_vInstData(&read);
    EXPECT_EQ(read, data);
    // Starts as a valid pointer, so that writing null for a value the effect lacks would show.
    float* untouched = data;
    binding.getInstance_vSepia(&untouched);
    EXPECT_EQ(untouched, data);

    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    // Set beforehand, so that the false expected below has to come from the copy.
    binding.instanceValues[0].external = true;
    // Copies into the binding's own storage and points the slot there, replacing the pointer to
    // world and its count of 2 by a single matrix.
    binding.copyInstance_mWorld(matrix);
    binding.copyInstance_vSepia(data);
    EXPECT_EQ(binding.instanceSlots[0].data, binding.instanceValues[0].floats());
    EXPECT_EQ(binding.instanceSlots[0].count, 1);
    EXPECT_FALSE(binding.instanceValues[0].external);
    EXPECT_EQ(std::vector<float>(binding.instanceSlots[0].data, binding.instanceSlots[0].data + 16),
              std::vector<float>(matrix, matrix + 16));
    EXPECT_EQ(binding.instanceSlots[2].data, nullptr);
    EXPECT_EQ(binding.instanceSlots[3].data, nullptr);
}

} // namespace
