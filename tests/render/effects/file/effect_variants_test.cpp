// The variant space: linear indexes, handles, and instantiating variants on demand.

#include "tests/render/effects/effect_fixture.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

namespace {

// Checks how a position in each dimension becomes a linear index, then a handle, and how
// compileTech turns a handle into an instantiated variant. A negative handle is the complement of
// a linear index and names a variant not yet made; a handle of zero or more indexes the variants
// already made. compileTech rewrites the handle it is given on success and leaves it alone on
// failure. The tests load one fx.lfx per case and pass false to compileTech where they want a
// variant without compiling it.
class EffectVariants : public EffectFixture {
protected:
    Effect& load(const std::string& techs)
    {
        files({{"fx.lfx", lfx("", "", techs)}});
        Effect* effect = Effect::getEffect("fx");
        EXPECT_NE(effect, nullptr);
        return *effect;
    }

    // Errors written since the fixture began.
    std::size_t errorCount() const
    {
        std::size_t count = 0;
        // The level is matched together with its tabs, so the word inside a message is not
        // counted.
        for (const std::string& line : log.lines())
            count += line.find("\tERROR\t") != std::string::npos;
        return count;
    }

    static Effect::VariantDesc at(std::initializer_list<std::uint32_t> positions)
    {
        // Only the positions and their number are filled in; linear stays 0, since linearIndex and
        // findVariant are asked to work it out.
        Effect::VariantDesc desc{};
        desc.dimCount = std::uint32_t(positions.size());
        std::copy(positions.begin(), positions.end(), desc.values);
        return desc;
    }
};

// 3 * 2 * 4 gives 24 variants; a step in QUALITY is worth 8, in ANIMATION_TYPE 4 and in LOD_NUM 1.
const char* threeByTwoByFour = "QUALITY low, medium, high { ANIMATION_TYPE RIGID, SKINED { LOD_NUM 0, 1, 2, 3 {"
                               " compile fx (); } } }";

TEST_F(EffectVariants, EveryVariantOfTheSpaceRoundTripsThroughItsHandle)
{
    Effect& effect = load(threeByTwoByFour);
    ASSERT_EQ(effect.variantTotal, 24);
    for (std::uint32_t q = 0; q < 3; ++q) {
        for (std::uint32_t a = 0; a < 2; ++a) {
            for (std::uint32_t l = 0; l < 4; ++l) {
                const std::uint32_t linear = effect.linearIndex(at({q, a, l}));
                EXPECT_EQ(linear, q * 8 + a * 4 + l) << "the last dimension varies fastest";
                Effect::VariantDesc decoded;
                // For {1, 1, 1} the linear index is 8 + 4 + 1 = 13 and the handle ~13, or -14.
                effect.decodeVariant(~std::int32_t(linear), decoded);
                EXPECT_EQ(decoded.linear, linear);
                EXPECT_EQ(decoded.dimCount, 3u);
                EXPECT_EQ(std::vector<std::uint32_t>(decoded.values, decoded.values + 3),
                          (std::vector<std::uint32_t>{q, a, l}));
            }
        }
    }
}

TEST_F(EffectVariants, HandleMinusSixIsThePositionsTwoAndOne)
{
    Effect& effect = load("QUALITY low, medium, high { ANIMATION_TYPE RIGID, SKINED { compile fx (); } }");
    // 2 * 2 + 1 is 5, and ~5 is -6.
    EXPECT_EQ(effect.findVariant(at({2, 1})), -6);
    Effect::VariantDesc decoded;
    effect.decodeVariant(-6, decoded);
    EXPECT_EQ(decoded.values[0], 2u);
    EXPECT_EQ(decoded.values[1], 1u);
}

TEST_F(EffectVariants, InstantiatedVariantsAreFoundByIndexAndNotMadeTwice)
{
    Effect& effect = load(threeByTwoByFour);
    // 13 stands for the positions {1, 1, 1}.
    std::int32_t handle = ~13;
    ASSERT_TRUE(effect.compileTech(handle, false));
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(EffectTechView(effect.techs[0]).name(), "fx");
    EXPECT_EQ(effect.findVariant(at({1, 1, 1})), 0);
    // The neighbour 14 has not been made, so the answer is still a negative handle.
    EXPECT_EQ(effect.findVariant(at({1, 1, 2})), ~14);

    Effect::VariantDesc decoded;
    // A handle of zero or more is decoded through the variant made, which remembers its linear
    // index.
    effect.decodeVariant(0, decoded);
    EXPECT_EQ(decoded.linear, 13u);

    // Asking again, now with compilation, gives back variant 0 as it is.
    handle = ~13;
    ASSERT_TRUE(effect.compileTech(handle, true));
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(effect.variantCount, 1);
    EXPECT_EQ(d3dx9_test::compilerCreations(), 0u) << "an instantiated variant is neither made nor compiled again";
}

TEST_F(EffectVariants, HandlesOutsideTheSpaceAreRefused)
{
    Effect& effect = load(threeByTwoByFour);
    // ~24 is the first index past the 24 variants, ~1000 is far past them, and 3 names an
    // instantiated variant while none exists.
    for (std::int32_t handle : {~24, ~1000, 3}) {
        std::int32_t asked = handle;
        EXPECT_FALSE(effect.compileTech(asked, true));
        EXPECT_EQ(asked, handle);
    }
    EXPECT_EQ(effect.variantCount, 0);
    EXPECT_EQ(log.messages().back(), "cant compile tech in effect fx");
}

TEST_F(EffectVariants, ASixtyFifthVariantIsRefusedAndItsHandleStaysNegative)
{
    Effect& effect = load("QUALITY low, medium, high { LOD_NUM 0, 1, 2, 3 { DEBUG_LOD_NUM 0, 1, 2, 3 { "
                          "ANIMATION_TYPE RIGID, SKINED { compile fx (); } } } }");
    // 3 * 4 * 4 * 2 is 96, so index 64 lies inside the space and only the limit on made variants
    // can refuse it.
    ASSERT_EQ(effect.variantTotal, 96);
    for (std::int32_t linear = 0; linear < 64; ++linear) {
        std::int32_t handle = ~linear;
        ASSERT_TRUE(effect.compileTech(handle, false));
    }
    // Taken after the 64 variants, so that the difference belongs to the refused one alone.
    const std::size_t before = errorCount();
    std::int32_t handle = ~64;
    EXPECT_FALSE(effect.compileTech(handle, true));
    EXPECT_EQ(handle, ~64);
    EXPECT_EQ(effect.variantCount, 64);
    EXPECT_EQ(errorCount(), before + 1);
}

} // namespace
