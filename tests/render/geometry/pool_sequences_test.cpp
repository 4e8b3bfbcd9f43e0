/*
 * Plays scripted allocations and releases against the vertex and index pools, checks where each
 * pool lands and then compares the complete state dump with the expected text. One template walks
 * the steps for both kinds of pool; each suite hands it the calls that allocate, release and read
 * a position. The steps of a sequence build on each other, so a position is right only after the
 * steps before it. The last test covers the registration of dump handlers, which outlives a
 * shutdown of the pools.
 */
#include "geometry_fixture.h"

#include "core/file_writer.h"

#include <map>

namespace {

// One step of an allocation sequence: a static or dynamic allocation named by a letter, with
// the buffer record and position it must get, or the release of a named pool.
struct Step {
    // A release uses only the letter and keeps the defaults after it. A dynamic allocation ignores
    // the count, because such a pool gets its space later, when it is locked.
    enum Action { allocStatic, allocDynamic, release } action;
    char name;
    std::uint32_t count = 0;
    int layout = 0;
    // Index of the buffer record. Records are reused, so a newer buffer can have a lower index
    // than an older one.
    std::uint32_t buffer = 0;
    // Bytes from the start of the buffer for a vertex pool, but indices for an index pool.
    std::uint32_t position = 0;
};

struct Sequence {
    std::string name;
    std::vector<Step> steps;
    // The complete text after the last step, so pools that a sequence leaves allocated are counted
    // in it.
    std::string dump;
};

void PrintTo(const Sequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

// Runs the steps on pools of one kind; the allocations check their place.
template <class Pool, class Allocate, class Release, class Position>
void run(const std::vector<Step>& steps, Allocate allocate, Release release, Position position)
{
    std::map<char, Pool*> pools;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, step.name));
        if (step.action == Step::release) {
            // at throws for a letter that is not live, so a mistake in a script fails here and
            // passes no null pool to release.
            release(pools.at(step.name));
            pools.erase(step.name);
            continue;
        }
        Pool* pool = allocate(step);
        // Leaves only this function; the caller still compares the dump. The place checks below go
        // on after a mismatch, so one wrong position does not hide the next.
        ASSERT_NE(pool, nullptr);
        pools[step.name] = pool;
        EXPECT_EQ(pool->bufferIndex(), step.buffer);
        EXPECT_EQ(position(*pool), step.position);
    }
}

class VertexSequences : public GeometryTest, public testing::WithParamInterface<Sequence> {};

TEST_P(VertexSequences, PlacePoolsFirstFitAndDumpTheBuffers)
{
    run<VertexPool>(
        GetParam().steps,
        [](const Step& step) {
            return step.action == Step::allocStatic ? VertexPools::allocStatic(step.layout, step.count)
                                                    : VertexPools::allocDynamic(step.layout);
        },
        VertexPools::releasePool, [](const VertexPool& pool) { return pool.offset; });
    EXPECT_EQ(dumpText("vp"), GetParam().dump);
}

const std::string vertexSummary = "\n**Vertex buffers summary**\nVertex buffer alloc:2048k\n";

// Layouts 0 to 3 have strides of 24, 32, 36 and 20 bytes. In the first sequence b leaves 50 * 32 =
// 1600 bytes at 2400, which d fills exactly with 80 * 20. In the second, a takes 2097140 of
// 2097152 bytes, and the 12 left cannot hold b. Releasing a frees record 0 for e, whose buffer is
// still dumped last. Pool totals include two sentinels per buffer: 4 pools in 3 buffers give 10.
// Unused memory leaves out dynamic buffers.
INSTANTIATE_TEST_SUITE_P(
    Steps, VertexSequences,
    testing::Values(
        Sequence{"HoleReusedByAPoolOfAnotherLayout",
                 {{Step::allocStatic, 'a', 100, 0, 0, 0},
                  {Step::allocStatic, 'b', 50, 1, 0, 2400},
                  {Step::allocStatic, 'c', 10, 0, 0, 4000},
                  {Step::release, 'b'},
                  {Step::allocStatic, 'd', 80, 3, 0, 2400},
                  {Step::allocStatic, 'e', 1, 3, 0, 4240}},
                 "**Vertex Pools state dump**\n"
                 "\n\tbuffer dynamic =false\n\tpools in buffer =4\n\tfree space in buffer =2043k\n" +
                     vertexSummary +
                     "Vertex buffers:1\nVertex pools:6\nVertex declarations:4\nVertex buffers memory:2048k\n"
                     "Vertex buffers unused memory:2043k\nDynamic buffers:0\n"},
        Sequence{"FullBufferGivesANewOneAndAnEmptiedOneGoes",
                 {{Step::allocStatic, 'a', 104857, 3, 0, 0},
                  {Step::allocStatic, 'b', 1, 3, 1, 0},
                  {Step::allocDynamic, 'c', 0, 0, 2, 0},
                  {Step::release, 'a'},
                  {Step::allocStatic, 'd', 1, 0, 1, 20},
                  {Step::allocStatic, 'e', 104857, 3, 0, 0}},
                 "**Vertex Pools state dump**\n"
                 "\n\tbuffer dynamic =false\n\tpools in buffer =2\n\tfree space in buffer =2047k\n"
                 "\n\tbuffer dynamic =true\n"
                 "\n\tbuffer dynamic =false\n\tpools in buffer =1\n\tfree space in buffer =0k\n" +
                     vertexSummary +
                     "Vertex buffers:3\nVertex pools:10\nVertex declarations:4\nVertex buffers memory:6144k\n"
                     "Vertex buffers unused memory:2047k\nDynamic buffers:1\n"},
        Sequence{"EverythingReleased",
                 {{Step::allocStatic, 'a', 10, 2, 0, 0},
                  {Step::allocDynamic, 'b', 0, 1, 1, 0},
                  {Step::release, 'a'},
                  {Step::release, 'b'}},
                 "**Vertex Pools state dump**\n" + vertexSummary +
                     "Vertex buffers:0\nVertex pools:0\nVertex declarations:4\nVertex buffers memory:0k\n"
                     "Vertex buffers unused memory:0k\nDynamic buffers:0\n"}),
    [](const auto& info) { return info.param.name; });

class IndexSequences : public GeometryTest, public testing::WithParamInterface<Sequence> {};

TEST_P(IndexSequences, PlacePoolsFirstFitAndDumpTheBuffers)
{
    run<IndexPool>(
        GetParam().steps,
        [](const Step& step) {
            return step.action == Step::allocStatic ? IndexPools::allocStatic(step.count) : IndexPools::allocDynamic();
        },
        IndexPools::releasePool, [](const IndexPool& pool) { return pool.firstIndex; });
    EXPECT_EQ(dumpText("ip"), GetParam().dump);
}

// A buffer holds 65536 indices of 2 bytes. In HoleReused c leaves a gap of one index at 999, too
// small for d, which goes behind b at 1500. In the next sequence g is too long for the gap c left
// and goes to 31, yet h must still find that gap at 20. An empty pool takes a record but no space,
// so several pools can start at 0.
INSTANTIATE_TEST_SUITE_P(
    Steps, IndexSequences,
    testing::Values(
        Sequence{"HoleReused",
                 {{Step::allocStatic, 'a', 1000, 0, 0, 0},
                  {Step::allocStatic, 'b', 500, 0, 0, 1000},
                  {Step::release, 'a'},
                  {Step::allocStatic, 'c', 999, 0, 0, 0},
                  {Step::allocStatic, 'd', 2, 0, 0, 1500}},
                 "**Index Pools state dump**\n\tIndex buffers:1\n\tIndex pools:5\n\tIndex buffers memory:128k\n"
                 "\tIndex buffers unused memory:125k\n\tDynamic Buffers =0\n"},
        Sequence{"SpaceFreedBeforeLaterPoolsIsFoundAgain",
                 {{Step::allocStatic, 'a', 10, 0, 0, 0},
                  {Step::allocStatic, 'b', 10, 0, 0, 10},
                  {Step::allocStatic, 'c', 10, 0, 0, 20},
                  {Step::release, 'a'},
                  {Step::allocStatic, 'd', 5, 0, 0, 0},
                  {Step::allocStatic, 'e', 5, 0, 0, 5},
                  {Step::allocStatic, 'f', 1, 0, 0, 30},
                  {Step::release, 'c'},
                  {Step::allocStatic, 'g', 15, 0, 0, 31},
                  {Step::allocStatic, 'h', 10, 0, 0, 20}},
                 "**Index Pools state dump**\n\tIndex buffers:1\n\tIndex pools:8\n\tIndex buffers memory:128k\n"
                 "\tIndex buffers unused memory:127k\n\tDynamic Buffers =0\n"},
        Sequence{"EmptyPoolsShareTheFront",
                 {{Step::allocStatic, 'a', 0, 0, 0, 0},
                  {Step::allocStatic, 'b', 10, 0, 0, 0},
                  {Step::allocStatic, 'c', 0, 0, 0, 0},
                  {Step::release, 'b'},
                  {Step::allocStatic, 'd', 5, 0, 0, 0},
                  {Step::allocStatic, 'e', 3, 0, 0, 5},
                  {Step::allocStatic, 'f', 0, 0, 0, 0}},
                 "**Index Pools state dump**\n\tIndex buffers:1\n\tIndex pools:7\n\tIndex buffers memory:128k\n"
                 "\tIndex buffers unused memory:127k\n\tDynamic Buffers =0\n"},
        Sequence{"StaticAndDynamic",
                 {{Step::allocStatic, 'a', 1000, 0, 0, 0}, {Step::allocDynamic, 'b', 0, 0, 1, 0}},
                 "**Index Pools state dump**\n\tIndex buffers:2\n\tIndex pools:6\n\tIndex buffers memory:256k\n"
                 "\tIndex buffers unused memory:126k\n\tDynamic Buffers =1\n"},
        Sequence{"WholeBuffersReleased",
                 {{Step::allocStatic, 'a', 65536, 0, 0, 0},
                  {Step::allocStatic, 'b', 1, 0, 1, 0},
                  {Step::release, 'a'},
                  {Step::release, 'b'}},
                 "**Index Pools state dump**\n\tIndex buffers:0\n\tIndex pools:0\n\tIndex buffers memory:0k\n"
                 "\tIndex buffers unused memory:0k\n\tDynamic Buffers =0\n"}),
    [](const auto& info) { return info.param.name; });

// Dump handlers are registered once per process, however many devices come and go: the
// profiler's table of 64 handlers keeps room for others.
TEST_F(GeometryTest, DumpHandlersAreRegisteredOnce)
{
    // More rounds than the table has entries: if init added a handler each time, the table would
    // be full before the loop ends and the probe below would find no room.
    for (int device = 0; device < 70; ++device) {
        VertexPools::shutdown();
        VertexPools::init();
        IndexPools::init();
    }
    DebugStats::registerDump("geometryProbe", [](core::FileWriter* out) { *out << "probe"; });
    EXPECT_EQ(dumpText("geometryProbe"), "probe");
}

} // namespace
