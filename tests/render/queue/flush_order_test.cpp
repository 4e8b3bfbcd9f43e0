// The order in which a flush begins techniques, steps through their passes, sets material values
// and draws; and the entries it leaves out.

#include "tests/render/queue/queue_fixture.h"

#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3dx9/d3dx9_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace queue_testing;
using Calls = std::vector<std::string>;

// Geometries tell draws apart by their triangle counts.
std::vector<UINT> trianglesOf(const std::vector<d3d9_test::DrawRecord>& draws)
{
    std::vector<UINT> triangles;
    for (const d3d9_test::DrawRecord& draw : draws)
        triangles.push_back(draw.primitiveCount);
    return triangles;
}

// Compares whole strings, so counting "End" does not pick up "EndPass".
std::size_t count(const Calls& calls, const std::string& call)
{
    return std::size_t(std::count(calls.begin(), calls.end(), call));
}

class FlushOrder : public ::testing::Test {
protected:
    // With instancing on, equal draws would merge into one call and the triangle lists in these
    // tests would no longer show every entry.
    FlushOrder() { world.setInstancing(false); }

    Effect* effect() { return Effect::getEffect("queue"); }
    // The variant is used directly as an index into techs, so this is valid only for a binding
    // whose variant lies within that range.
    const EffectTech& techOf(const EffectBinding* binding) { return effect()->techs[binding->variant]; }

    QueueWorld world{instancingAdapter(), {{"queue.lfx", queueEffect("queue", 4)}, {"other.lfx", queueEffect("other", 4)}}};
};

// The first two bindings share a material and form one run. Pass 0 draws 1 and 2, pass 1 draws 1
// and 2 again, and only then does the one-pass material draw 3. The flush is unsorted, so the push
// order decides the runs.
TEST_F(FlushOrder, ATwoPassRunIsDrawnOncePerPassBeforeTheNextRun)
{
    Material* twoPass = world.material(effect(), high);
    Material* onePass = world.material(effect(), low);
    EffectBinding* first = world.binding(twoPass);
    EffectBinding* second = world.binding(twoPass);
    EffectBinding* third = world.binding(onePass);
    RenderQueue::push(first, world.geometry(1));
    RenderQueue::push(second, world.geometry(2));
    RenderQueue::push(third, world.geometry(3));
    RenderQueue::flush(opaque, false);

    EXPECT_EQ(trianglesOf(world.takeDraws()), (std::vector<UINT>{1, 2, 1, 2, 3}));
    // The call log writes the flags as a decimal number. The three flags are separate bits, so
    // Direct3D is told to save none of the state, shader or sampler settings.
    const std::string begin = "Begin " + std::to_string(D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                        D3DXFX_DONOTSAVESAMPLERSTATE);
    // The material value is set after BeginPass 0, and D3DX passes a change made inside a pass to
    // the device only at CommitChanges. Pass 1 needs neither call, because BeginPass applies the
    // value already set. Both entries use one material, so vMatProp appears once for the whole
    // run.
    const Calls expectedTwoPass{"SetTechnique Opaque", begin, "SetValue mViewProj", "BeginPass 0",
                                "SetValue vMatProp", "CommitChanges", "EndPass", "BeginPass 1", "EndPass", "End"};
    const Calls expectedOnePass{"SetTechnique Opaque", begin,         "SetValue mViewProj", "BeginPass 0",
                                "SetValue vMatProp",   "CommitChanges", "EndPass",            "End"};
    EXPECT_EQ(world.takeEffectCalls(techOf(first)), expectedTwoPass);
    EXPECT_EQ(world.takeEffectCalls(techOf(third)), expectedOnePass);
}

TEST_F(FlushOrder, MaterialValuesAreSetOncePerMaterial)
{
    Material* red = world.material(effect(), low);
    Material* blue = world.material(effect(), low);
    Geometry* geometry = world.geometry(1);
    // Pushed alternately so that sorting matters: in push order the material would change at every
    // entry and be set four times. Sorted, each material's two entries are neighbours and two
    // settings are enough.
    for (Material* material : {red, blue, red, blue})
        RenderQueue::push(world.binding(material), geometry);
    RenderQueue::flush(opaque, true);

    EXPECT_EQ(world.takeDraws().size(), 4u);
    const Calls calls = world.takeEffectCalls(effect()->techs[0]);
    EXPECT_EQ(count(calls, "SetValue vMatProp"), 2u);
    // Both materials use the same technique, so a change of material must not end it and begin it
    // again.
    EXPECT_EQ(count(calls, "Begin " + std::to_string(D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                     D3DXFX_DONOTSAVESAMPLERSTATE)),
              1u);
}

TEST_F(FlushOrder, AnUnsortedFlushKeepsPushOrderASortedOneFollowsTheSortKey)
{
    Material* earlier = world.material(effect(), low);
    Material* earlierToo = world.material(effect(), low);
    Material* later = world.material(Effect::getEffect("other"), low); // loaded second: a higher key
    Geometry* a = world.geometry(1);
    Geometry* b = world.geometry(2);
    Geometry* c = world.geometry(3);
    // Entries of equal binding and geometry keys go by material address, then geometry address.
    const auto [lowMaterial, highMaterial] = std::minmax(earlier, earlierToo, std::less<>());
    const auto [lowGeometry, highGeometry] = std::minmax(a, b, std::less<>());
    // The entry with the highest key is pushed first, and the two entries of the lower material
    // are in reverse geometry order. Sorting therefore has to move the 3 from the front to the end
    // and also swap the last two entries.
    const std::vector<std::pair<Material*, Geometry*>> pushed{
        {later, c}, {highMaterial, lowGeometry}, {lowMaterial, highGeometry}, {lowMaterial, lowGeometry}};
    std::vector<UINT> pushOrder;
    for (bool sort : {false, true}) {
        for (const auto& [material, geometry] : pushed)
            RenderQueue::push(world.binding(material), geometry);
        RenderQueue::flush(opaque, sort);
        // The unsorted round takes its draws here, which clears the records. The sorted round's
        // draws are left for the check after the loop.
        if (!sort) {
            EXPECT_EQ(trianglesOf(world.takeDraws()),
                      (std::vector<UINT>{3, lowGeometry->primitiveCount, highGeometry->primitiveCount,
                                         lowGeometry->primitiveCount}));
        }
    }
    EXPECT_EQ(trianglesOf(world.takeDraws()),
              (std::vector<UINT>{lowGeometry->primitiveCount, highGeometry->primitiveCount,
                                 lowGeometry->primitiveCount, 3}));
}

TEST_F(FlushOrder, EntriesOfAnEffectEmptiedByAFailedReloadAreSkipped)
{
    Material* emptied = world.material(effect(), low);
    Material* healthy = world.material(Effect::getEffect("other"), low);
    Geometry* geometry = world.geometry(1);
    // Draws once while the effect is intact, so the binding has already been used when the reload
    // empties its effect.
    RenderQueue::draw(world.binding(emptied), geometry, opaque);
    // The header is cut off after its opening brace, so this file fails to load while the other
    // one stays whole.
    world.replaceFiles({{"queue.lfx", "FxHeader {"}, {"other.lfx", queueEffect("other", 4)}});
    Effect::reloadForFlag(FxFlags::all);
    ASSERT_FALSE(emptied->effect->isLoaded());
    world.takeDraws();

    // Entries of the emptied effect are pushed before and after the healthy one. The immediate
    // draw at the end has to skip them as well, which leaves only the draw of 2 triangles.
    RenderQueue::push(world.binding(emptied), geometry);
    RenderQueue::push(world.binding(healthy), world.geometry(2));
    RenderQueue::push(world.binding(emptied), geometry);
    RenderQueue::flush(opaque, true);
    RenderQueue::draw(world.binding(emptied), geometry, opaque);

    EXPECT_EQ(trianglesOf(world.takeDraws()), (std::vector<UINT>{2}));
}

// How a binding's variant comes out when the flush resolves it: QUALITY low, compiled before the
// flush; a handle outside the effect's variants, as one saved before its file changed; QUALITY high,
// whose compilation fails in D3DX.
enum class Variant { compiled, outside, uncompilable };

struct UnavailableCase {
    const char* name;
    // In push order: each entry's variant and the triangles of its own geometry.
    std::vector<std::pair<Variant, UINT>> entries;
    // The triangle counts of the draws that remain, in push order.
    std::vector<UINT> drawn;
};

void PrintTo(const UnavailableCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnavailableVariants : public FlushOrder, public testing::WithParamInterface<UnavailableCase> {};

TEST_P(UnavailableVariants, SkipTheirGroupsAndDrawTheOthers)
{
    const UnavailableCase& c = GetParam();
    Material* lowQuality = world.material(effect(), low);
    Material* highQuality = world.material(effect(), high);
    EffectBinding* compiled = world.binding(lowQuality);
    // The low variant is compiled before the failure is armed below. Otherwise the injected
    // failure could hit this compilation instead of the one for QUALITY high.
    ASSERT_TRUE(effect()->compileTech(compiled->variant, true));
    bool compilationFails = false;
    for (const auto& [variant, triangles] : c.entries) {
        EffectBinding* binding = world.binding(variant == Variant::uncompilable ? highQuality : lowQuality);
        // ~1000 is -1001, which is no index into the effect's variants. It is written after
        // binding() has initialised the binding, so that the initialisation cannot replace it.
        if (variant == Variant::outside)
            binding->variant = ~std::int32_t(1000);
        compilationFails = compilationFails || variant == Variant::uncompilable;
        RenderQueue::push(binding, world.geometry(triangles));
    }
    // Armed only for rows that compile the high variant, as otherwise no compilation would use the
    // failure up. It covers a single call, yet the row with two uncompilable entries expects both
    // to be skipped: the failed variant must not be compiled successfully for the second one.
    if (compilationFails)
        d3dx9_test::failNextCall(d3dx9_test::Call::CreateEffect, E_OUTOFMEMORY);
    // Unsorted, so each unavailable group stays exactly where its row puts it among the others.
    RenderQueue::flush(opaque, false);

    EXPECT_EQ(trianglesOf(world.takeDraws()), c.drawn);
    // Every technique begun is ended.
    const Calls calls = world.takeEffectCalls(effect()->techs[compiled->variant]);
    EXPECT_EQ(count(calls, "EndPass"), count(calls, "BeginPass 0"));
    EXPECT_EQ(count(calls, "End"), count(calls, "SetTechnique Opaque"));
}

// The position of the bad group matters because a technique may be open when the flush meets it.
// At the front none has begun, between two drawn groups one has to be ended and another begun, and
// two in a row must not end the same one twice.
const UnavailableCase unavailableRows[] = {
    {"FirstGroup", {{Variant::outside, 1}, {Variant::compiled, 2}}, {2}},
    {"BetweenDrawnGroups", {{Variant::compiled, 1}, {Variant::outside, 2}, {Variant::compiled, 3}}, {1, 3}},
    {"TwoGroupsInARow", {{Variant::outside, 1}, {Variant::outside, 2}, {Variant::compiled, 3}}, {3}},
    {"FailedCompilation", {{Variant::uncompilable, 1}, {Variant::compiled, 2}}, {2}},
    {"FailedCompilationAndItsVariantAgain",
     {{Variant::uncompilable, 1}, {Variant::uncompilable, 2}, {Variant::compiled, 3}},
     {3}},
};

// Here the row's name becomes the test name, so it must consist of letters, digits or underscores
// and be unique.
INSTANTIATE_TEST_SUITE_P(RenderQueue, UnavailableVariants, testing::ValuesIn(unavailableRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlushOrder, AFullQueueRefusesFurtherDrawsUntilItIsFlushed)
{
    EffectBinding* binding = world.binding(world.material(effect(), low));
    Geometry* geometry = world.geometry(1);
    for (std::uint32_t i = 0; i < RenderQueue::capacity; ++i)
        ASSERT_NE(RenderQueue::push(binding, geometry), nullptr);
    EXPECT_EQ(RenderQueue::push(binding, geometry), nullptr);
    // The second refused push checks that the message is logged once and not for each dropped
    // draw.
    EXPECT_EQ(RenderQueue::push(binding, geometry), nullptr);
    const Calls messages = world.log.messages();
    EXPECT_EQ(count(messages, "Render queue is full: draws past 8192 are dropped"), 1u);

    // Recording is switched off so that thousands of draws are not stored one by one. The device's
    // counters still run, and without instancing each entry is one draw, so the count equals the
    // capacity.
    d3d9_test::setRecording(g_d3dDevice, false);
    RenderQueue::flush(opaque, false);
    EXPECT_EQ(d3d9_test::drawCounters(g_d3dDevice).draws, RenderQueue::capacity);
    RenderQueue::Entry* entry = RenderQueue::push(binding, geometry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->binding, binding);
    EXPECT_EQ(entry->geometry, geometry);
    RenderQueue::flush(opaque, false);
}

// Queued draws belong to the device they were queued for: the next device's first flush must not
// draw them, as their geometries and bindings may be gone with the old one.
TEST_F(FlushOrder, DrawsQueuedWhenTheDeviceGoesAreDroppedWithIt)
{
    EffectBinding* binding = world.binding(world.material(effect(), low));
    RenderQueue::push(binding, world.geometry(1));
    // Shutting the queue down and initialising it again on the same device stands for a change of
    // device. The first flush must find the queue empty, and the push after it shows that the
    // queue works again.
    RenderQueue::shutdown();
    RenderQueue::init();
    RenderQueue::flush(opaque, true);
    EXPECT_TRUE(world.takeDraws().empty());

    RenderQueue::push(binding, world.geometry(2));
    RenderQueue::flush(opaque, true);
    EXPECT_EQ(trianglesOf(world.takeDraws()), (std::vector<UINT>{2}));
}

TEST_F(FlushOrder, AnImmediateDrawRunsEveryPassOfItsTechnique)
{
    EffectBinding* binding = world.binding(world.material(effect(), high));
    RenderQueue::draw(binding, world.geometry(5), opaque);

    EXPECT_EQ(trianglesOf(world.takeDraws()), (std::vector<UINT>{5, 5}));
    const std::string begin = "Begin " + std::to_string(D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                        D3DXFX_DONOTSAVESAMPLERSTATE);
    // Here vMatProp is set before BeginPass 0, which applies it, so no CommitChanges follows. A
    // queued run sets it inside the pass instead.
    EXPECT_EQ(world.takeEffectCalls(techOf(binding)),
              (Calls{"SetTechnique Opaque", begin, "SetValue mViewProj", "SetValue vMatProp", "BeginPass 0",
                     "EndPass", "BeginPass 1", "EndPass", "End"}));
    EXPECT_EQ(world.frameStats()[0].substr(0, 6), "dips/f");
}

} // namespace
