// Hardware instancing: which equal draws the queue batches into one instanced draw call, how that
// call binds the instance stream, and what keeps drawing unbatched.

#include "tests/render/queue/queue_fixture.h"

#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

using namespace queue_testing;

// Four triangles per geometry differ from the instance counts in the rows (1 to 3), so a draw that
// put its instances into primitiveCount would show. Direct3D 9 repeats geometry through the stream
// frequency and leaves the primitive count at that of one instance.
constexpr std::uint32_t trianglesPerGeometry = 4;

struct StreamUse {
    UINT stream;
    UINT frequency;

    bool operator==(const StreamUse&) const = default;
};

// Keeps number and frequency in recorded order, so one vector comparison also checks how many
// streams were bound and in which order. The stride is dropped here and has to be checked apart.
std::vector<StreamUse> streamsOf(const d3d9_test::DrawRecord& draw)
{
    std::vector<StreamUse> used;
    for (const d3d9_test::StreamRecord& stream : draw.streams)
        used.push_back({stream.stream, stream.frequency});
    return used;
}

// The streams of a draw of `instances` instances of a one-stream geometry.
std::vector<StreamUse> expectedStreams(std::uint32_t instances)
{
    // A group of one is expected as a plain draw: stream 0 alone at frequency 1, with no instance
    // stream. For three instances stream 0 carries INDEXEDDATA | 3, which repeats the indexed
    // geometry three times, and stream 1 carries INSTANCEDATA | 1, which steps once per instance.
    if (instances == 1)
        return {{0, 1}};
    return {{0, D3DSTREAMSOURCE_INDEXEDDATA | instances}, {1, D3DSTREAMSOURCE_INSTANCEDATA | 1}};
}

std::string statLine(const char* label, int value)
{
    // The label is padded to 20 characters before the tab, so "dips/f" gets 14 spaces after it.
    // The text has to match the reported line exactly, as the test compares whole strings.
    std::string line = label;
    line.resize(20, ' ');
    return line + "\t" + std::to_string(value);
}

struct BatchingRow {
    const char* what;
    bool instancingCVar;
    bool instancingCard;
    int worlds; // instance array size of the companion: the batch limit
    std::uint32_t entries;
    // The expected draw calls in order, each by its number of instances. They add up to the
    // entries: three entries with a limit of 2 give {2, 1}.
    std::vector<std::uint32_t> instancesPerDraw;
};

// The second row alone splits a group, and the last three reach {1, 1, 1} by different ways: an
// array of one, the cvar, and the card. Each of those is enough to stop batching while the other
// two conditions would allow it.
const BatchingRow batchingRows[] = {
    {"three equal draws, room for three", true, true, 3, 3, {3}},
    {"three equal draws, room for two", true, true, 2, 3, {2, 1}},
    {"two equal draws", true, true, 3, 2, {2}},
    {"a single draw", true, true, 3, 1, {1}},
    {"a limit of 1 batches nothing", true, true, 1, 3, {1, 1, 1}},
    {"r_instancing false", false, true, 3, 3, {1, 1, 1}},
    {"a card without instancing", true, false, 3, 3, {1, 1, 1}},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's text when a
// case fails.
void PrintTo(const BatchingRow& row, std::ostream* out)
{
    *out << row.what;
}

class Batching : public ::testing::TestWithParam<BatchingRow> {};

TEST_P(Batching, DrawsEachGroupWithOneCall)
{
    const BatchingRow& row = GetParam();
    QueueWorld world(row.instancingCard ? instancingAdapter() : plainAdapter(),
                     {{"queue.lfx", queueEffect("queue", row.worlds)}});
    world.setInstancing(row.instancingCVar);
    Geometry* geometry = world.geometry(trianglesPerGeometry);
    Material* material = world.material(Effect::getEffect("queue"), low);
    // Every push gets a binding of its own with a different world matrix, filled with 0, 1, 2. The
    // entries share material and geometry only, so the test also shows that differing matrices do
    // not split a group.
    for (std::uint32_t i = 0; i < row.entries; ++i)
        RenderQueue::push(world.binding(material, float(i)), geometry);
    RenderQueue::flush(opaque, true);

    const std::vector<d3d9_test::DrawRecord> draws = world.takeDraws();
    ASSERT_EQ(draws.size(), row.instancesPerDraw.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(streamsOf(draws[i]), expectedStreams(row.instancesPerDraw[i]));
        EXPECT_EQ(draws[i].primitiveCount, trianglesPerGeometry);
        if (row.instancesPerDraw[i] > 1) {
            // One instance index is a SHORT2, two 16-bit numbers, hence 4 bytes.
            EXPECT_EQ(draws[i].streams[1].stride, 4u);
        }
    }
    // Calls and triangles are counted differently: three entries in one call give 1 dip but 4 * 3
    // = 12 triangles. The stats are read before the immediate draw below, which would add to both.
    EXPECT_EQ(world.frameStats(),
              (std::vector<std::string>{statLine("dips/f", int(draws.size())),
                                        statLine("tris/f", int(trianglesPerGeometry * row.entries))}));

    // The stream frequencies are back to normal for the draws that follow.
    RenderQueue::draw(world.binding(material), geometry, opaque);
    const std::vector<d3d9_test::DrawRecord> after = world.takeDraws();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(streamsOf(after[0]), expectedStreams(1));
}

// The cases are named by index because the descriptions contain spaces and commas, which
// GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(RenderQueue, Batching, ::testing::ValuesIn(batchingRows),
                         [](const auto& info) { return std::to_string(info.index); });

// Geometries with further streams: the instance stream joins them as one stream more when there is
// room for it and Direct3D stream 1 is free.
struct StreamsRow {
    const char* what;
    // Direct3D stream numbers in addition to stream 0, which the geometry has in every row.
    std::vector<std::uint32_t> extraStreams;
    std::vector<StreamUse> batchedDraw; // empty: drawn unbatched
};

// The expected streams are listed by stream number, so the instance stream stands between the
// geometry's streams 0 and 2. The geometry's second stream keeps frequency 1 in the batched draw.
const StreamsRow streamsRows[] = {
    {"a second stream on stream 2", {2}, {{0, D3DSTREAMSOURCE_INDEXEDDATA | 2}, {1, D3DSTREAMSOURCE_INSTANCEDATA | 1}, {2, 1}}},
    {"four streams leave no room", {2, 3, 4}, {}},
    {"stream 1 taken by the geometry", {1}, {}},
};

void PrintTo(const StreamsRow& row, std::ostream* out)
{
    *out << row.what;
}

class BatchedStreams : public ::testing::TestWithParam<StreamsRow> {};

TEST_P(BatchedStreams, KeepTheGeometrysOwnStreams)
{
    const StreamsRow& row = GetParam();
    // An array of 4 has room for both entries pushed below, so the streams alone decide whether
    // they are batched.
    QueueWorld world(instancingAdapter(), {{"queue.lfx", queueEffect("queue", 4)}});
    Geometry* geometry = world.geometry(trianglesPerGeometry, true, row.extraStreams);
    Material* material = world.material(Effect::getEffect("queue"), low);
    RenderQueue::push(world.binding(material), geometry);
    RenderQueue::push(world.binding(material), geometry);
    RenderQueue::flush(opaque, true);

    const std::vector<d3d9_test::DrawRecord> draws = world.takeDraws();
    if (row.batchedDraw.empty()) {
        EXPECT_EQ(draws.size(), 2u);
    } else {
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(streamsOf(draws[0]), row.batchedDraw);
    }
    // The instance stream is bound for the batched call only. If the flush added it to the
    // geometry and left it there, the count in the first row would be 3 instead of 2.
    EXPECT_EQ(geometry->streamCount, 1 + row.extraStreams.size());

    // Drawn alone afterwards, the geometry binds its own streams, every one of them.
    RenderQueue::draw(world.binding(material), geometry, opaque);
    const std::vector<d3d9_test::DrawRecord> after = world.takeDraws();
    ASSERT_EQ(after.size(), 1u);
    std::vector<UINT> streams;
    for (const StreamUse& use : streamsOf(after[0]))
        streams.push_back(use.stream);
    std::vector<UINT> expected{0};
    expected.insert(expected.end(), row.extraStreams.begin(), row.extraStreams.end());
    EXPECT_EQ(streams, expected);
}

INSTANTIATE_TEST_SUITE_P(RenderQueue, BatchedStreams, ::testing::ValuesIn(streamsRows),
                         [](const auto& info) { return std::to_string(info.index); });

std::vector<std::uint32_t> instancesPerDraw(const std::vector<d3d9_test::DrawRecord>& draws)
{
    std::vector<std::uint32_t> instances;
    // A batched draw has INDEXEDDATA set on stream 0 and a plain one does not. Clearing that bit
    // gives the instance count for both: INDEXEDDATA | 3 becomes 3 and a plain 1 stays 1. Each
    // draw must have at least one recorded stream.
    for (const d3d9_test::DrawRecord& draw : draws)
        instances.push_back(draw.streams[0].frequency & ~D3DSTREAMSOURCE_INDEXEDDATA);
    return instances;
}

// Three equal draws of the effect, flushed.
void flushThree(QueueWorld& world, Geometry* geometry, Material* material)
{
    for (int i = 0; i < 3; ++i)
        RenderQueue::push(world.binding(material), geometry);
    RenderQueue::flush(opaque, true);
}

TEST(RenderQueueInstancing, WithoutItsCompanionFileAnEffectDrawsUnbatched)
{
    QueueWorld world(instancingAdapter(), {{"queue.lfx", queueEffect("queue", 3)}});
    Geometry* geometry = world.geometry(trianglesPerGeometry);
    Material* material = world.material(Effect::getEffect("queue"), low);
    // This draw runs while the file is still mounted, so the plain variant is compiled before the
    // file disappears. Its record is then thrown away to keep it out of the counts below.
    RenderQueue::draw(world.binding(material), geometry, opaque);
    world.takeDraws();
    // The companion "queue+INSTANCING" would be read from the same file, which is gone now.
    world.replaceFiles({});

    // The second frame flushes again after the companion has already failed once. The entries must
    // still be drawn then, and not only at the first attempt.
    for (int frame = 0; frame < 2; ++frame) {
        flushThree(world, geometry, material);
        EXPECT_EQ(instancesPerDraw(world.takeDraws()), (std::vector<std::uint32_t>{1, 1, 1}));
    }
}

TEST(RenderQueueInstancing, WithoutTheInstancedAnnotationNothingIsBatched)
{
    // The array of 3 would hold all three draws, so the absent annotation is the only thing that
    // keeps them apart.
    QueueWorld world(instancingAdapter(), {{"queue.lfx", queueEffect("queue", 3, false)}});
    Geometry* geometry = world.geometry(trianglesPerGeometry);
    flushThree(world, geometry, world.material(Effect::getEffect("queue"), low));
    EXPECT_EQ(instancesPerDraw(world.takeDraws()), (std::vector<std::uint32_t>{1, 1, 1}));
}

TEST(RenderQueueInstancing, AReloadWithSmallerInstanceArraysShrinksTheBatches)
{
    QueueWorld world(instancingAdapter(), {{"queue.lfx", queueEffect("queue", 3)}});
    Geometry* geometry = world.geometry(trianglesPerGeometry);
    Material* material = world.material(Effect::getEffect("queue"), low);
    flushThree(world, geometry, material);
    EXPECT_EQ(instancesPerDraw(world.takeDraws()), (std::vector<std::uint32_t>{3}));

    // The same material and geometry are used after the reload, so the limit has to follow the new
    // effect. With the old limit of 3 the last flush would again give {3}.
    world.replaceFiles({{"queue.lfx", queueEffect("queue", 2)}});
    Effect::reloadAll();
    flushThree(world, geometry, material);
    EXPECT_EQ(instancesPerDraw(world.takeDraws()), (std::vector<std::uint32_t>{2, 1}));
}

} // namespace
