/*
 * Tests the vertex and index pools on a Direct3D 9 test device that records locks and draws:
 * layout registration, the byte ranges and flags of locks, size and table limits, device resets
 * and failing device calls. Pools, device and log are shared state, so a test clears the lock
 * records or drops earlier log lines before the step it measures. Failures are provoked by arming
 * the device to fail its next call of one kind, and are then checked through return values, exact
 * log lines and the dumps. The shutdown test leaves pools behind on purpose.
 */
#include "geometry_fixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const VertexElement colour4{usageColour, D3DDECLTYPE_D3DCOLOR, 0};

TEST_F(GeometryTest, BuiltInLayoutsComeFirstWithTheirStrides)
{
    for (std::uint32_t i = 0; i < VertexPools::builtinCount; ++i)
        EXPECT_EQ(VertexPools::getBuiltinLayout(i), static_cast<int>(i));
    EXPECT_EQ(VertexPools::getStride(0), 24u);
    EXPECT_EQ(VertexPools::getStride(1), 32u);
    EXPECT_EQ(VertexPools::getStride(2), 36u);
    EXPECT_EQ(VertexPools::getStride(3), 20u);
    const VertexLayout& full = *VertexPools::getLayout(2);
    // Element 2 starts at byte 24 and takes 4, which leaves 8 of the 36 bytes for the texture
    // coordinates in element 3.
    EXPECT_EQ(full.getOffset(2), 24u);
    EXPECT_EQ(full.getElementSize(2), 4u);
    EXPECT_TRUE(full.hasUsage(usageNormal));
    EXPECT_FALSE(VertexPools::getLayout(0)->hasUsage(usageNormal));
    EXPECT_EQ(full.findElement(usageTexCoord, 0), 3);
    for (int handle = 0; handle < 4; ++handle)
        EXPECT_EQ(VertexPools::getLayout(handle)->findElement(usageTexCoord, 1), -1);

    VertexLayout again = full;
    // The stride is not compared: with 99 in it the copy still resolves to handle 2. Another
    // stream does make a new layout, the first after the built-in ones, and its stride of 36 is
    // worked out from the elements, not taken from the caller.
    again.stride = 99;
    EXPECT_EQ(VertexPools::registerLayout(again), 2);
    again.stream = 1;
    EXPECT_EQ(VertexPools::registerLayout(again), 4);
    EXPECT_EQ(VertexPools::getStride(4), 36u);
}

TEST_F(GeometryTest, LayoutsOutsideTheTablesAreRefused)
{
    VertexLayout tooLong = layout(0, {});
    tooLong.elementCount = 17;
    const VertexLayout unknownType = layout(0, {{usagePosition, 17, 0}});
    const VertexLayout unknownUsage = layout(0, {{8, D3DDECLTYPE_FLOAT3, 0}});
    // newLogLines returns the lines since its last call, so dropping the result here keeps earlier
    // lines out of the counts below.
    newLogLines();
    for (const VertexLayout& refused : {tooLong, unknownType, unknownUsage}) {
        EXPECT_EQ(VertexPools::registerLayout(refused), -1);
        EXPECT_EQ(newLogLines().size(), 1u);
    }
    // The usage index makes each layout different; equal ones would resolve to an existing handle
    // and the table would not fill.
    for (std::uint32_t i = VertexPools::builtinCount; i < VertexPools::maxLayouts; ++i)
        ASSERT_EQ(VertexPools::registerLayout(layout(0, {{usageTexCoord, D3DDECLTYPE_FLOAT2, i}})), int(i));
    newLogLines();
    EXPECT_EQ(VertexPools::registerLayout(layout(0, {{usageTexCoord, D3DDECLTYPE_FLOAT2, 99}})), -1);
    EXPECT_THAT(newLogLines(), ElementsAre("No room for another vertex layout"));
}

// One lock of a dynamic pool: the count asked for, in vertices or indices, and the byte range and
// flags the device must then see.
struct RingLock {
    std::uint32_t count;
    UINT offset;
    UINT size;
    DWORD flags;
};

// Discard lets the driver hand out fresh memory for the start of the ring; no-overwrite promises
// to leave alone data already written, which the device may still be reading.
constexpr DWORD discard = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
constexpr DWORD noOverwrite = D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK;

// Locks each count in turn and compares the device's lock record with the expected one.
template <class Pool>
void expectRing(Pool* pool, const std::vector<RingLock>& expected)
{
    ASSERT_NE(pool, nullptr);
    d3d9_test::clearRecords(g_d3dDevice);
    for (const RingLock& lock : expected) {
        // The start of 7 must have no effect on a dynamic pool, as the expected offsets come from
        // the ring alone. The first expected lock is a discard, so callers must pass a pool whose
        // ring is still unused.
        ASSERT_NE(pool->lock(lock.count, 7), nullptr);
        pool->unlock();
    }
    const std::vector<d3d9_test::LockRecord> locks = d3d9_test::locks(g_d3dDevice);
    ASSERT_EQ(locks.size(), expected.size());
    for (std::size_t i = 0; i < locks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(locks[i].offset, expected[i].offset);
        EXPECT_EQ(locks[i].size, expected[i].size);
        EXPECT_EQ(locks[i].flags, expected[i].flags);
    }
}

TEST_F(GeometryTest, DynamicVertexPoolsLockTheRing)
{
    VertexPool* pool = VertexPools::allocDynamic(VertexPools::registerLayout(layout(0, {colour4})));
    // With 4 bytes per vertex, the first two locks bring the ring to byte 300, and this count
    // takes exactly the rest: 300 + 524213 * 4 = 2097152. The lock must go back to 0 even so,
    // because a request is appended only if it ends before the end of the buffer.
    const std::uint32_t toTheEnd = (VertexPools::bufferBytes - 300) / 4;
    expectRing(pool, {{25, 0, 100, discard},
                      {50, 100, 200, noOverwrite},
                      {toTheEnd, 0, toTheEnd * 4, discard},
                      {25, toTheEnd * 4, 100, noOverwrite}});
    EXPECT_EQ(pool->offset, toTheEnd * 4);
    EXPECT_EQ(pool->getVertexCount(), 25u);
    VertexPools::releasePool(pool);
}

TEST_F(GeometryTest, DynamicIndexPoolsLockTheRingInIndices)
{
    IndexPool* pool = IndexPools::allocDynamic();
    // The same limit with 2 bytes per index: 18000 + 56536 * 2 = 131072 reaches the exact end and
    // goes back to 0. firstIndex counts indices, so byte 113072 reads as 56536.
    expectRing(pool, {{3000, 0, 6000, discard},
                      {6000, 6000, 12000, noOverwrite},
                      {56536, 0, 113072, discard},
                      {10, 113072, 20, noOverwrite}});
    EXPECT_EQ(pool->firstIndex, 56536u);
    EXPECT_EQ(pool->getIndexCount(), 10u);
    IndexPools::releasePool(pool);
}

TEST_F(GeometryTest, AllDynamicPoolsShareOneBuffer)
{
    VertexPool* first = VertexPools::allocDynamic(0);
    VertexPool* second = VertexPools::allocDynamic(1);
    EXPECT_EQ(first->buffer, second->buffer);
    EXPECT_EQ(first->getVertexCount(), 0u);
    // The write position belongs to the buffer, not to the pool: 10 vertices of 24 bytes move it
    // to 240, where the second pool goes on. 240 is no multiple of that pool's stride of 32, so
    // nothing may rely on offsets being whole vertices.
    ASSERT_NE(first->lock(10, 0), nullptr);
    first->unlock();
    ASSERT_NE(second->lock(10, 0), nullptr);
    second->unlock();
    EXPECT_EQ(second->offset, 240u);
    VertexPools::releasePool(first);
    VertexPools::releasePool(second);
    EXPECT_THAT(dumpText("vp"), HasSubstr("Vertex buffers:0\n"));
}

TEST_F(GeometryTest, StaticLocksStayInsideTheirPool)
{
    // The neighbours put the tested pool at bytes 240 to 479, so a range running over either end
    // would show.
    VertexPool* before = VertexPools::allocStatic(0, 10);
    VertexPool* pool = VertexPools::allocStatic(0, 10);
    VertexPool* after = VertexPools::allocStatic(0, 10);
    ASSERT_NE(after, nullptr);
    d3d9_test::clearRecords(g_d3dDevice);
    // A count of 0 means from the start vertex to the end of the pool: all 10 here, 7 from vertex
    // 3. The lock of 4 from vertex 6 ends exactly at the pool's end.
    ASSERT_NE(pool->lock(0, 0), nullptr);
    pool->unlock();
    ASSERT_NE(pool->lock(4, 6), nullptr);
    pool->unlock();
    ASSERT_NE(pool->lock(0, 3), nullptr);
    pool->unlock();
    const std::vector<d3d9_test::LockRecord> locks = d3d9_test::locks(g_d3dDevice);
    ASSERT_EQ(locks.size(), 3u);
    EXPECT_EQ(locks[0].offset, 240u);
    EXPECT_EQ(locks[0].size, 240u);
    EXPECT_EQ(locks[0].flags, D3DLOCK_NOSYSLOCK);
    EXPECT_EQ(locks[1].offset, 240u + 6 * 24);
    EXPECT_EQ(locks[1].size, 4u * 24);
    EXPECT_EQ(locks[2].offset, 240u + 3 * 24);
    EXPECT_EQ(locks[2].size, 7u * 24);

    newLogLines();
    // One vertex too many, a start beyond the end, and a start at the end with nothing left to
    // lock. Each is refused before the device is called, so its record still holds three locks.
    EXPECT_EQ(pool->lock(5, 6), nullptr);
    EXPECT_EQ(pool->lock(0, 11), nullptr);
    EXPECT_EQ(pool->lock(0, 10), nullptr);
    EXPECT_EQ(newLogLines().size(), 3u);
    EXPECT_EQ(d3d9_test::locks(g_d3dDevice).size(), 3u);
    for (VertexPool* p : {before, pool, after})
        VertexPools::releasePool(p);
}

TEST_F(GeometryTest, StaticDataIsWrittenIntoTheBuffer)
{
    // Puts the next pool at index 5, byte 10. A WORD is stored low byte first, so 0x0102 gives 02
    // at byte 10 and 01 at 11, and indices[2] begins at 10 + 2 * 2 = 14.
    IndexPool* skipped = IndexPools::allocStatic(5);
    IndexPool* pool = IndexPools::allocStatic(3);
    auto* indices = static_cast<WORD*>(pool->lock(0, 0));
    ASSERT_NE(indices, nullptr);
    indices[0] = 0x0102;
    indices[2] = 0x0304;
    pool->unlock();
    const std::vector<BYTE> bytes = d3d9_test::bufferBytes(pool->buffer->buffer);
    EXPECT_EQ(bytes[10], 0x02);
    EXPECT_EQ(bytes[11], 0x01);
    EXPECT_EQ(bytes[14], 0x04);
    IndexPools::releasePool(skipped);
    IndexPools::releasePool(pool);
}

TEST_F(GeometryTest, OversizedRequestsAreRefusedWithoutABufferLeftBehind)
{
    // 2097152 / 24 = 87381 vertices with 8 bytes over, so one more does not fit.
    const std::uint32_t maxVertices = VertexPools::bufferBytes / 24;
    struct Refusal {
        const char* name;
        std::function<bool()> refused;
    };
    // The wrapping case asks for 0x80000000 * 36 bytes, which is 0 in 32 bits and would pass a
    // size check made on the wrapped product.
    const std::vector<Refusal> refusals = {
        {"65537 indices", [] { return IndexPools::allocStatic(65537) == nullptr; }},
        {"more than 2 MB of vertices", [&] { return VertexPools::allocStatic(0, maxVertices + 1) == nullptr; }},
        {"count times stride wraps", [] { return VertexPools::allocStatic(2, 0x80000000u) == nullptr; }},
        {"unknown layout", [] { return VertexPools::allocStatic(40, 1) == nullptr; }},
    };
    newLogLines();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_TRUE(refusal.refused());
        EXPECT_EQ(newLogLines().size(), 1u);
    }
    EXPECT_THAT(dumpText("vp"), HasSubstr("Vertex buffers:0\n"));
    EXPECT_THAT(dumpText("ip"), HasSubstr("\tIndex buffers:0\n"));

    IndexPool* whole = IndexPools::allocStatic(65536);
    ASSERT_NE(whole, nullptr);
    VertexPool* full = VertexPools::allocStatic(0, maxVertices);
    ASSERT_NE(full, nullptr);
    IndexPools::releasePool(whole);
    VertexPools::releasePool(full);
}

TEST_F(GeometryTest, DynamicLocksLargerThanTheRingAreRefused)
{
    VertexPool* pool = VertexPools::allocDynamic(2);
    newLogLines();
    // The byte size wraps to 0 here too, and Direct3D 9 takes a lock size of 0 as the whole
    // buffer, so the request must be refused before it reaches the device.
    EXPECT_EQ(pool->lock(0x80000000u, 0), nullptr);
    EXPECT_EQ(newLogLines().size(), 1u);
    EXPECT_TRUE(d3d9_test::locks(g_d3dDevice).empty());
    VertexPools::releasePool(pool);
}

TEST_F(GeometryTest, FullRecordTablesRefuse)
{
    // Every index buffer record in use (256 buffers of 128 KB), then one more request.
    std::vector<IndexPool*> pools;
    // 65536 indices fill a buffer, so each pool needs a record of its own. Checking the last pool
    // is enough to show that the table reached this far, since nothing is released in between.
    for (int i = 0; i < 256; ++i)
        pools.push_back(IndexPools::allocStatic(65536));
    ASSERT_NE(pools.back(), nullptr);
    newLogLines();
    EXPECT_EQ(IndexPools::allocStatic(1), nullptr);
    EXPECT_THAT(newLogLines(), ElementsAre("No index buffer records left"));
    for (IndexPool* pool : pools)
        IndexPools::releasePool(pool);
    pools.clear();

    // Every vertex pool record in use: the dynamic buffer's two sentinels and 8190 pools.
    std::vector<VertexPool*> vertexPools;
    for (int i = 0; i < 8190; ++i)
        vertexPools.push_back(VertexPools::allocDynamic(0));
    ASSERT_NE(vertexPools.back(), nullptr);
    newLogLines();
    // Even a pool of no vertices needs a record.
    EXPECT_EQ(VertexPools::allocStatic(0, 0), nullptr);
    EXPECT_EQ(VertexPools::allocDynamic(0), nullptr);
    EXPECT_THAT(newLogLines(), ElementsAre("No vertex pool records left", "No vertex pool records left"));
    for (VertexPool* pool : vertexPools)
        VertexPools::releasePool(pool);
}

TEST_F(GeometryTest, ResetReleasesOnlyDynamicBuffersAndRecreatesThem)
{
    VertexPool* staticPool = VertexPools::allocStatic(3, 4);
    // Fills the pool's 4 vertices of 20 bytes, bytes 0 to 79 of the buffer; the comparison after
    // the reset expects exactly these and zeros elsewhere.
    std::memset(staticPool->lock(0, 0), 0x5A, 4 * 20);
    staticPool->unlock();
    IDirect3DVertexBuffer9* staticBuffer = staticPool->buffer->buffer;
    VertexPool* dynamicPool = VertexPools::allocDynamic(3);
    IndexPool* dynamicIndices = IndexPools::allocDynamic();
    // Moves the ring on from 0. Without this lock, the discard expected after the reset would not
    // prove that the ring was restarted.
    ASSERT_NE(dynamicPool->lock(10, 0), nullptr);
    dynamicPool->unlock();

    // Direct3D 9 fails Reset while a buffer in the default pool is alive, so the dynamic buffers
    // have to go before it and be made again after it.
    VertexPools::beforeReset();
    IndexPools::beforeReset();
    D3DPRESENT_PARAMETERS params = presentParameters();
    ASSERT_EQ(g_d3dDevice->Reset(&params), D3D_OK);
    VertexPools::afterReset();
    IndexPools::afterReset();

    EXPECT_EQ(staticPool->buffer->buffer, staticBuffer);
    EXPECT_EQ(d3d9_test::bufferBytes(staticBuffer), [] {
        std::vector<BYTE> expected(VertexPools::bufferBytes, 0);
        std::fill_n(expected.begin(), 80, BYTE{0x5A});
        return expected;
    }());
    // Callers keep their pool pointers over a reset; only the device buffer behind the record is
    // replaced.
    ASSERT_NE(dynamicPool->buffer->buffer, nullptr);
    d3d9_test::clearRecords(g_d3dDevice);
    ASSERT_NE(dynamicPool->lock(10, 0), nullptr);
    dynamicPool->unlock();
    ASSERT_NE(dynamicIndices->lock(6, 0), nullptr);
    dynamicIndices->unlock();
    const std::vector<d3d9_test::LockRecord> locks = d3d9_test::locks(g_d3dDevice);
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0].flags, discard); // the ring starts again
    EXPECT_EQ(locks[1].flags, discard);

    VertexPools::releasePool(staticPool);
    VertexPools::releasePool(dynamicPool);
    IndexPools::releasePool(dynamicIndices);
}

TEST_F(GeometryTest, FailedRecreationLeavesDynamicPoolsWithoutData)
{
    VertexPool* vertices = VertexPools::allocDynamic(3);
    IndexPool* indices = IndexPools::allocDynamic();
    Geometry geometry(3);
    geometry.addStream(vertices);
    geometry.setIndexPool(indices);
    VertexPools::beforeReset();
    IndexPools::beforeReset();
    D3DPRESENT_PARAMETERS params = presentParameters();
    ASSERT_EQ(g_d3dDevice->Reset(&params), D3D_OK);
    // Armed after Reset, so that both failures hit the recreation in afterReset.
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::CreateVertexBuffer, D3DERR_OUTOFVIDEOMEMORY);
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::CreateIndexBuffer, D3DERR_OUTOFVIDEOMEMORY);
    newLogLines();
    VertexPools::afterReset();
    IndexPools::afterReset();
    EXPECT_THAT(newLogLines(), ElementsAre("!!!!Failed to recreate vb", "!!!!Failed to recreate index buffer"));

    d3d9_test::clearRecords(g_d3dDevice);
    EXPECT_EQ(vertices->lock(3, 0), nullptr);
    EXPECT_EQ(indices->lock(3, 0), nullptr);
    EXPECT_FALSE(vertices->bind());
    EXPECT_FALSE(geometry.bind());
    geometry.primitiveCount = 1;
    EXPECT_FALSE(geometry.draw());
    EXPECT_TRUE(d3d9_test::locks(g_d3dDevice).empty());
    EXPECT_EQ(d3d9_test::drawCounters(g_d3dDevice).draws, 0u);
    // One warning for each missing buffer, however often it is used.
    EXPECT_THAT(newLogLines(), ElementsAre("Pool used while its vertex buffer is missing",
                                           "Pool used while its index buffer is missing"));
    VertexPools::releasePool(vertices);
    IndexPools::releasePool(indices);
}

// A triangle of the pool's first three vertices, written as it is made; the geometry holds the
// pool's only reference.
Geometry triangleOf(VertexPool* pool)
{
    // Needs a pool of layout 0, with 24 bytes per vertex. A dynamic pool has no vertices until
    // this lock gives it some.
    std::memset(pool->lock(3, 0), 0, 3 * 24);
    pool->unlock();
    Geometry triangle(3);
    triangle.addStream(pool);
    // Has to follow addStream, which takes the geometry's own reference; the other way round the
    // pool would be gone before it was added.
    VertexPools::releasePool(pool);
    return triangle;
}

bool bindsAndDraws(Geometry& geometry)
{
    // draw is not reached when bind fails, so a geometry refused there adds nothing to the
    // device's draw counter.
    return geometry.bind() && geometry.draw();
}

TEST_F(GeometryTest, GeometriesDrawWhileTheirOwnBuffersArePresent)
{
    Geometry resident = triangleOf(VertexPools::allocStatic(0, 3)); // in a managed buffer a reset keeps
    Geometry streamed = triangleOf(VertexPools::allocDynamic(0));
    ASSERT_TRUE(bindsAndDraws(resident));
    ASSERT_TRUE(bindsAndDraws(streamed));

    VertexPools::beforeReset();
    IndexPools::beforeReset();
    EXPECT_TRUE(bindsAndDraws(resident));
    EXPECT_FALSE(bindsAndDraws(streamed));
    D3DPRESENT_PARAMETERS params = presentParameters();
    ASSERT_EQ(g_d3dDevice->Reset(&params), D3D_OK);
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::CreateVertexBuffer, D3DERR_OUTOFVIDEOMEMORY);
    VertexPools::afterReset();
    IndexPools::afterReset();
    EXPECT_TRUE(bindsAndDraws(resident));
    EXPECT_FALSE(bindsAndDraws(streamed));

    // The buffer that could not be made again goes with its last pool; the next is whole.
    streamed.clear();
    Geometry next = triangleOf(VertexPools::allocDynamic(0));
    EXPECT_TRUE(bindsAndDraws(next));
    EXPECT_TRUE(bindsAndDraws(resident));
    // resident drew four times, streamed and next once each.
    EXPECT_EQ(d3d9_test::drawCounters(g_d3dDevice).draws, 6u);
}

TEST_F(GeometryTest, BindsCountPerFrame)
{
    VertexPools::reportFrameStats(); // no page selected: only restarts the count
    VertexPool* pool = VertexPools::allocStatic(0, 3);
    ASSERT_TRUE(pool->bind());
    ASSERT_TRUE(pool->bind());
    const int group = DebugStats::registerGroup("render");
    DebugStats::setPageGroup(0, group);
    {
        DebugStats::GroupScope scope(group);
        // The first report shows both binds, although they were of the same pool, and sets the
        // count back to 0 for the second.
        VertexPools::reportFrameStats();
        VertexPools::reportFrameStats();
    }
    // The page and its lines belong to no test object, so both are put back for the tests that
    // follow.
    DebugStats::setPageGroup(0, -1);
    ASSERT_EQ(DebugStats::lineCount(0), 2u);
    const std::u16string first(DebugStats::line(0, 0));
    const std::u16string second(DebugStats::line(0, 1));
    EXPECT_EQ(first, u"vp/f                \t2");
    EXPECT_EQ(second, u"vp/f                \t0");
    DebugStats::clearLines();
    VertexPools::releasePool(pool);
}

struct DeviceFailure {
    const char* name;
    d3d9_test::Call call;
    std::function<bool()> attempt; // true when the request came back empty-handed
    const char* line;
};

void PrintTo(const DeviceFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class DeviceFailures : public GeometryTest, public testing::WithParamInterface<DeviceFailure> {};

TEST_P(DeviceFailures, AreLoggedAndLeaveNoBuffer)
{
    // Only the next call of this kind fails, so for a failing lock or unlock the attempt still
    // allocates its pool normally. The log must hold exactly one line, and both dumps must show
    // that no buffer stays behind.
    d3d9_test::failNextCall(g_d3dDevice, GetParam().call, E_OUTOFMEMORY);
    newLogLines();
    EXPECT_TRUE(GetParam().attempt());
    EXPECT_THAT(newLogLines(), ElementsAre(GetParam().line));
    EXPECT_THAT(dumpText("vp"), HasSubstr("Vertex buffers:0\n"));
    EXPECT_THAT(dumpText("ip"), HasSubstr("\tIndex buffers:0\n"));
}

// Locks a fresh static pool and unlocks it; true when the pool is gone again.
template <class Allocate, class Release>
std::function<bool()> lockAndUnlock(Allocate allocate, Release release)
{
    // Captures by value, as the returned function runs after the arguments are gone. The result
    // says whether the lock succeeded; a failed unlock shows in the log alone.
    return [=] {
        auto* pool = allocate();
        const bool locked = pool->lock(0, 0) != nullptr;
        pool->unlock();
        release(pool);
        return locked;
    };
}

// Locks a fresh static pool and lets it go; true when the lock gave nothing.
template <class Allocate, class Release>
std::function<bool()> lockFails(Allocate allocate, Release release)
{
    return [=] {
        auto* pool = allocate();
        const bool failed = pool->lock(0, 0) == nullptr;
        release(pool);
        return failed;
    };
}

// The parameters are built when the tests are registered, before any fixture is set up, so the
// requests are wrapped in functions that run inside the test.
INSTANTIATE_TEST_SUITE_P(
    Calls, DeviceFailures,
    testing::Values(
        DeviceFailure{"StaticVertexBuffer", d3d9_test::Call::CreateVertexBuffer,
                      [] { return VertexPools::allocStatic(0, 1) == nullptr; }, "Failed to create vb"},
        DeviceFailure{"DynamicVertexBuffer", d3d9_test::Call::CreateVertexBuffer,
                      [] { return VertexPools::allocDynamic(0) == nullptr; }, "Failed to create vb"},
        DeviceFailure{"StaticIndexBuffer", d3d9_test::Call::CreateIndexBuffer,
                      [] { return IndexPools::allocStatic(1) == nullptr; }, "Failed to create ib"},
        DeviceFailure{"DynamicIndexBuffer", d3d9_test::Call::CreateIndexBuffer,
                      [] { return IndexPools::allocDynamic() == nullptr; }, "Failed to create ib"},
        DeviceFailure{"VertexLock", d3d9_test::Call::Lock,
                      lockFails([] { return VertexPools::allocStatic(0, 1); }, VertexPools::releasePool),
                      "Failed to lock vb"},
        DeviceFailure{"IndexLock", d3d9_test::Call::Lock,
                      lockFails([] { return IndexPools::allocStatic(1); }, IndexPools::releasePool),
                      "Failed to lock ib"},
        DeviceFailure{"VertexUnlock", d3d9_test::Call::Unlock,
                      lockAndUnlock([] { return VertexPools::allocStatic(0, 1); }, VertexPools::releasePool),
                      "Failed to unlock vb"},
        DeviceFailure{"IndexUnlock", d3d9_test::Call::Unlock,
                      lockAndUnlock([] { return IndexPools::allocStatic(1); }, IndexPools::releasePool),
                      "Failed to unlock ib"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, ShutdownReportsWhatWasLeftAndTheNextDeviceStartsAfresh)
{
    // Left allocated on purpose. Two vertex pools still give a single line about pools, since
    // shutdown reports that some remain and not each one.
    VertexPools::allocStatic(0, 10);
    VertexPools::allocStatic(1, 10);
    IndexPools::allocStatic(10);
    newLogLines();
    VertexPools::shutdown();
    IndexPools::shutdown();
    EXPECT_THAT(newLogLines(),
                ElementsAre("!!!Some vertex pools were not cleared", "!!!Some vertex buffers were not cleared",
                            "!!!Some index pools were not cleared", "!!!Some index buffers were not cleared"));
    EXPECT_EQ(VertexPools::getLayout(0), nullptr);
    EXPECT_THAT(dumpText("vp"), HasSubstr("Vertex buffers:0\nVertex pools:0\nVertex declarations:0\n"));

    VertexPools::init();
    VertexPool* pool = VertexPools::allocStatic(0, 10);
    ASSERT_NE(pool, nullptr);
    // Record 0 and offset 0 show that nothing of the old pools still takes up room.
    EXPECT_EQ(pool->bufferIndex(), 0u);
    EXPECT_EQ(pool->offset, 0u);
    VertexPools::releasePool(pool);
}

} // namespace
