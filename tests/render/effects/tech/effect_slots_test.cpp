// The effect slot table: dense after a release in the middle, and refusing variants once full.

#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Takes and gives back slots through EffectTech::init and release, and checks that the table has
// no gaps and turns a variant away when full. The table is shared by the whole process, so counts
// are compared with the one found at the start.
TEST(EffectSlots, ReleasingAMiddleSlotMovesTheLastOne)
{
    const std::uint32_t before = EffectSlots::count();
    EffectTech first, middle, last;
    ASSERT_TRUE(first.init("a"));
    ASSERT_TRUE(middle.init("b"));
    ASSERT_TRUE(last.init("c"));
    const std::int32_t freed = EffectTechView(middle).slot();
    middle.release();
    EXPECT_EQ(EffectTechView(middle).slot(), -1);
    // The last slot fills the gap, and both sides must follow: the variant's slot number and the
    // slot's owner.
    EXPECT_EQ(EffectTechView(last).slot(), freed);
    EXPECT_EQ(EffectSlots::at(freed).owner, &last);
    EXPECT_EQ(EffectSlots::count(), before + 2);
}

TEST(EffectSlots, AFullTableRefusesAVariant)
{
    std::vector<std::unique_ptr<EffectTech>> techs;
    // Filling up to the capacity works however many slots are already taken.
    while (EffectSlots::count() < EffectSlots::capacity) {
        techs.push_back(std::make_unique<EffectTech>());
        ASSERT_TRUE(techs.back()->init("filler"));
    }
    EffectTech refused;
    EXPECT_FALSE(refused.init("refused"));
    EXPECT_EQ(EffectTechView(refused).slot(), -1);
    EXPECT_EQ(EffectTechView(refused).name(), "");
    // Destroying the fillers frees their slots, and the refused variant can then be initialised.
    techs.clear();
    EXPECT_TRUE(refused.init("refused"));
}

} // namespace
