/*
 * Checks how a Geometry turns vertex and index pools into draw calls: the primitive count it
 * derives, the references it holds, its sort key and the vertex declaration it takes from the
 * cache on bind. Tests hand pools to a geometry and then compare its fields, the reference counts,
 * the log lines or the device's draw records. A draw follows a successful bind. The cache tests
 * rest on buckets chosen by the layout of stream 0, so it matters which pool is added first.
 */
#include "geometry_fixture.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using testing::ElementsAre;

// One row of the counting rule: elements is the size of the index pool when indexed is set,
// otherwise of the vertex pool, and primitives is the count expected from it.
struct CountCase {
    std::uint32_t kind;
    std::uint32_t elements;
    bool indexed;
    std::uint32_t primitives;
};

// GoogleTest finds this by argument-dependent lookup to print a failing case readably, so it must
// stay in the namespace of CountCase.
void PrintTo(const CountCase& c, std::ostream* out)
{
    *out << "kind " << c.kind << ", " << c.elements << (c.indexed ? " indices" : " vertices");
}

// GeometryTest derives from testing::Test, not TestWithParam, so the parameter comes in through
// WithParamInterface.
class PrimitiveCounts : public GeometryTest, public testing::WithParamInterface<CountCase> {};

TEST_P(PrimitiveCounts, FollowTheKindsRule)
{
    const CountCase& c = GetParam();
    Geometry geometry(c.kind);
    // An indexed case gets just 3 vertices, so a count wrongly taken from them would show: 300
    // indices of kind 3 make 100 primitives, 3 vertices would make 1.
    VertexPool* vertices = VertexPools::allocStatic(0, c.indexed ? 3 : c.elements);
    geometry.addStream(vertices);
    VertexPools::releasePool(vertices);
    if (c.indexed) {
        IndexPool* indices = IndexPools::allocStatic(c.elements);
        geometry.setIndexPool(indices);
        IndexPools::releasePool(indices);
    }
    EXPECT_EQ(geometry.primitiveCount, c.primitives);
}

// Kind 3 divides by three and drops the rest (7 gives 2), kind 1 divides by two (5 gives 2), kind
// 2 subtracts one, kinds 4 and 5 subtract two, and kind 0 takes one primitive per element. The
// last three rows have too few elements for a primitive and must give 0, where an unsigned 1 - 2
// would wrap.
INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveCounts,
                         testing::Values(CountCase{3, 300, true, 100}, CountCase{3, 7, true, 2},
                                         CountCase{4, 6, false, 4}, CountCase{2, 5, false, 4},
                                         CountCase{0, 5, false, 5}, CountCase{1, 5, true, 2},
                                         CountCase{5, 5, true, 3}, CountCase{4, 1, false, 0},
                                         CountCase{5, 0, true, 0}, CountCase{2, 0, false, 0}));

// A dynamic pool is allocated without a vertex count, so the strip starts with nothing to draw and
// draw() has to return false.
TEST_F(GeometryTest, AFreshDynamicStripHasNoPrimitives)
{
    Geometry geometry(4);
    VertexPool* pool = VertexPools::allocDynamic(0);
    geometry.addStream(pool);
    VertexPools::releasePool(pool);
    EXPECT_EQ(geometry.primitiveCount, 0u);
    EXPECT_FALSE(geometry.draw());
}

TEST_F(GeometryTest, StreamsAndIndicesSetTheDrawParameters)
{
    Geometry geometry(3);
    VertexPool* first = VertexPools::allocStatic(1, 9);
    VertexPool* second = VertexPools::allocStatic(3, 9);
    geometry.addStream(first);
    EXPECT_EQ(geometry.primitiveCount, 3u);
    EXPECT_EQ(geometry.vertexCount, 9u);
    // Binding here gives the geometry a declaration, so the null check after the second addStream
    // shows that the old one, which describes a single stream, was dropped.
    geometry.bind();
    ASSERT_NE(geometry.declaration, nullptr);
    geometry.addStream(second);
    EXPECT_EQ(geometry.primitiveCount, 3u);
    EXPECT_EQ(geometry.declaration, nullptr);
    // One reference is the test's and one the geometry's; releaseStreams() gives back the
    // geometry's and leaves 1.
    EXPECT_EQ(first->referenceCount, 2);
    EXPECT_EQ(second->referenceCount, 2);
    geometry.releaseStreams();
    EXPECT_EQ(geometry.primitiveCount, 0u);
    EXPECT_EQ(geometry.vertexCount, 0u);
    EXPECT_EQ(first->referenceCount, 1);
    VertexPools::releasePool(first);
    VertexPools::releasePool(second);
}

TEST_F(GeometryTest, BuiltInDeclarationReadsBackFromTheDevice)
{
    Geometry geometry(3);
    VertexPool* pool = VertexPools::allocStatic(VertexPools::getBuiltinLayout(2), 3);
    geometry.addStream(pool);
    VertexPools::releasePool(pool);
    ASSERT_TRUE(geometry.bind());
    ASSERT_NE(geometry.declaration->declaration, nullptr);
    UINT count = 0;
    ASSERT_EQ(geometry.declaration->declaration->GetDeclaration(nullptr, &count), D3D_OK);
    // The runtime counts the end marker too, so four elements read back as five, while the cache's
    // elementCount stays at 4. The assertion also guards the array of five that the next call
    // fills.
    ASSERT_EQ(count, 5u);
    D3DVERTEXELEMENT9 elements[5];
    ASSERT_EQ(geometry.declaration->declaration->GetDeclaration(elements, &count), D3D_OK);
    // Each offset is the sum of the sizes before it: two FLOAT3 of 12 bytes put the colour at 24,
    // and its 4 bytes put the texture coordinate at 28.
    const WORD offsets[] = {0, 12, 24, 28};
    const BYTE types[] = {D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_D3DCOLOR, D3DDECLTYPE_FLOAT2};
    const BYTE usages[] = {D3DDECLUSAGE_POSITION, D3DDECLUSAGE_NORMAL, D3DDECLUSAGE_COLOR, D3DDECLUSAGE_TEXCOORD};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements[i].Stream, 0);
        EXPECT_EQ(elements[i].Offset, offsets[i]);
        EXPECT_EQ(elements[i].Type, types[i]);
        EXPECT_EQ(elements[i].Method, D3DDECLMETHOD_DEFAULT);
        EXPECT_EQ(elements[i].Usage, usages[i]);
        EXPECT_EQ(elements[i].UsageIndex, 0);
    }
    EXPECT_EQ(elements[4].Stream, 0xFF);
    EXPECT_EQ(elements[4].Offset, 0);
    EXPECT_EQ(elements[4].Type, D3DDECLTYPE_UNUSED);
    EXPECT_EQ(geometry.declaration->elementCount, 4u);
}

TEST_F(GeometryTest, SortKeyJoinsTheBufferRecords)
{
    // Index buffer records 0 to 3 taken, 0 to 2 given back; vertex buffer records 0 and 1 taken.
    std::vector<IndexPool*> wholeIndexBuffers;
    // Each pool of 65536 indices takes an index buffer of its own, so the fourth sits in record 3.
    for (int i = 0; i < 4; ++i)
        wholeIndexBuffers.push_back(IndexPools::allocStatic(65536));
    // Fills the first vertex buffer, so that the single vertex allocated next falls into record 1.
    VertexPool* fullVertexBuffer = VertexPools::allocStatic(3, VertexPools::bufferBytes / 20);
    VertexPool* vertices = VertexPools::allocStatic(3, 1);
    ASSERT_EQ(vertices->bufferIndex(), 1u);
    ASSERT_EQ(wholeIndexBuffers[3]->bufferIndex(), 3u);

    Geometry geometry(3);
    EXPECT_EQ(geometry.sortKey(), 0);
    geometry.addStream(vertices);
    geometry.setIndexPool(wholeIndexBuffers[3]);
    EXPECT_EQ(geometry.indexBufferKey, 3);
    EXPECT_EQ(geometry.vertexBufferKey, 1);
    // Vertex record 1 times 256 plus index record 3 gives 259, so the vertex buffer outweighs the
    // index buffer in the sort order.
    EXPECT_EQ(geometry.sortKey(), 259);
    geometry.clear();
    EXPECT_EQ(geometry.sortKey(), 0);

    for (IndexPool* pool : wholeIndexBuffers)
        IndexPools::releasePool(pool);
    VertexPools::releasePool(fullVertexBuffer);
    VertexPools::releasePool(vertices);
}

TEST_F(GeometryTest, CopiesHoldTheirOwnReferences)
{
    VertexPool* vertices = VertexPools::allocStatic(0, 3);
    IndexPool* indices = IndexPools::allocStatic(3);
    auto original = std::make_unique<Geometry>(3);
    original->addStream(vertices);
    original->setIndexPool(indices);
    VertexPools::releasePool(vertices);
    IndexPools::releasePool(indices);

    // Starts as kind 0, so the assignment has to bring the kind over as well as the pools.
    Geometry copy(0);
    copy = *original;
    EXPECT_EQ(vertices->referenceCount, 2);
    EXPECT_EQ(indices->referenceCount, 2);
    EXPECT_EQ(copy.kind, 3u);
    EXPECT_EQ(copy.primitiveCount, 1u);
    EXPECT_EQ(copy.sortKey(), original->sortKey());

    original.reset();
    EXPECT_EQ(vertices->referenceCount, 1);
    EXPECT_EQ(indices->referenceCount, 1);

    const Geometry& self = copy;
    // The copy now holds the last reference to both pools: an assignment that released before it
    // took would drop the count from 1 to 0 and lose them.
    copy = self;
    EXPECT_EQ(copy.streamCount, 1u);
    EXPECT_EQ(copy.indexPool, indices);
    EXPECT_EQ(vertices->referenceCount, 1);
    EXPECT_EQ(indices->referenceCount, 1);

    // Assigning a geometry that holds the same pools keeps them alive.
    Geometry sameOwner = copy;
    copy = sameOwner;
    EXPECT_EQ(vertices->referenceCount, 2);
    EXPECT_EQ(indices->referenceCount, 2);
}

TEST_F(GeometryTest, SettingTheHeldIndexPoolKeepsItAlive)
{
    IndexPool* indices = IndexPools::allocStatic(6);
    Geometry geometry(3);
    geometry.setIndexPool(indices);
    IndexPools::releasePool(indices);
    ASSERT_EQ(indices->referenceCount, 1);
    // The geometry is the sole holder here, so letting go of the old pool before taking the new
    // one would free the very pool being set. The dump below shows its index buffer still in
    // place.
    geometry.setIndexPool(indices);
    EXPECT_EQ(indices->referenceCount, 1);
    EXPECT_EQ(geometry.indexPool, indices);
    EXPECT_EQ(geometry.primitiveCount, 2u);
    EXPECT_THAT(dumpText("ip"), testing::HasSubstr("\tIndex buffers:1\n"));
}

TEST_F(GeometryTest, BindAndDrawAreRecordedByTheDevice)
{
    VertexPool* vertices = VertexPools::allocStatic(0, 10);
    VertexPool* skipped = VertexPools::allocStatic(3, 1);
    // Four indices taken first push the next pool to index 4 of the shared buffer, hence the 4 + 3
    // expected as the recorded start index.
    IndexPool* skippedIndices = IndexPools::allocStatic(4);
    IndexPool* indices = IndexPools::allocStatic(12);
    Geometry geometry(3);
    geometry.addStream(vertices);
    geometry.setIndexPool(indices);
    // These have to follow addStream and setIndexPool, which derive the counts themselves: 12
    // indices would give 4 primitives, and the pool 10 vertices. The values 3 and 6 show that
    // draw() passes the fields on as they stand.
    geometry.startIndex = 3;
    geometry.baseVertex = 1;
    geometry.minIndex = 2;
    geometry.vertexCount = 6;
    geometry.primitiveCount = 3;
    ASSERT_TRUE(geometry.bind());
    ASSERT_TRUE(geometry.draw());
    Geometry strip(4);
    strip.addStream(skipped);
    ASSERT_TRUE(strip.bind());
    EXPECT_FALSE(strip.draw()); // one vertex makes no triangle

    const std::vector<d3d9_test::DrawRecord> draws = d3d9_test::draws(g_d3dDevice);
    ASSERT_EQ(draws.size(), 1u);
    const d3d9_test::DrawRecord& draw = draws[0];
    EXPECT_TRUE(draw.indexed);
    EXPECT_EQ(draw.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(draw.baseVertex, 1);
    EXPECT_EQ(draw.minVertexIndex, 2u);
    EXPECT_EQ(draw.numVertices, 6u);
    EXPECT_EQ(draw.startIndex, 4u + 3u);
    EXPECT_EQ(draw.primitiveCount, 3u);
    EXPECT_EQ(draw.declaration, geometry.declaration->declaration);
    ASSERT_EQ(draw.streams.size(), 1u);
    EXPECT_EQ(draw.streams[0].buffer, vertices->buffer->buffer);
    EXPECT_EQ(draw.streams[0].offset, 0u);
    EXPECT_EQ(draw.streams[0].stride, 24u);
    EXPECT_EQ(draw.indexBuffer, indices->buffer->buffer);

    geometry.clear();
    strip.clear();
    for (VertexPool* pool : {vertices, skipped})
        VertexPools::releasePool(pool);
    for (IndexPool* pool : {indices, skippedIndices})
        IndexPools::releasePool(pool);
}

TEST_F(GeometryTest, GeometriesWithTheSameLayoutsShareADeclaration)
{
    const int second = VertexPools::registerLayout(layout(1, {{usageTexCoord, D3DDECLTYPE_FLOAT2, 1}}));
    VertexPool* a = VertexPools::allocStatic(1, 3);
    VertexPool* b = VertexPools::allocStatic(1, 3);
    VertexPool* extra = VertexPools::allocStatic(second, 3);
    Geometry one(3), two(3), withExtra(3);
    one.addStream(a);
    two.addStream(b);
    withExtra.addStream(a);
    withExtra.addStream(extra);
    // The order of binding fixes the slots: one creates the entry, two finds it by its equal
    // layouts, and withExtra, with the same layout on stream 0 but one stream more, takes the
    // next.
    for (Geometry* geometry : {&one, &two, &withExtra})
        ASSERT_TRUE(geometry->bind());
    EXPECT_EQ(one.declaration, two.declaration);
    EXPECT_NE(withExtra.declaration, one.declaration);
    EXPECT_EQ(withExtra.declaration->streamCount, 2u);
    EXPECT_EQ(withExtra.declaration->elementCount, 4u);
    EXPECT_EQ(withExtra.declaration->elements[3].Stream, 1);
    EXPECT_EQ(withExtra.declaration->elements[3].UsageIndex, 1);
    EXPECT_EQ(withExtra.declaration + 0, one.declaration + 1); // same bucket, next slot
    for (VertexPool* pool : {a, b, extra})
        VertexPools::releasePool(pool);
}

TEST_F(GeometryTest, AnEmptiedCacheBuildsTheDeclarationAgain)
{
    VertexPool* pool = VertexPools::allocStatic(VertexPools::getBuiltinLayout(0), 3);
    Geometry before(3);
    before.addStream(pool);
    ASSERT_TRUE(before.bind());
    DeclCache::release();
    DeclCache::init();
    // A fresh geometry has no declaration yet, so its bind has to go to the emptied cache. The
    // earlier geometry is not bound again, as its declaration came from the cache before the
    // release.
    Geometry after(3);
    after.addStream(pool);
    ASSERT_TRUE(after.bind());
    EXPECT_NE(after.declaration->declaration, nullptr);
    VertexPools::releasePool(pool);
}

// A declaration the device failed to create is not cached: nothing of its layouts would draw again
// for the device's life. The next bind creates it and the geometry draws.
TEST_F(GeometryTest, ADeclarationThatCouldNotBeCreatedIsTriedAgainAtTheNextBind)
{
    VertexPool* vertices = VertexPools::allocStatic(VertexPools::getBuiltinLayout(2), 3);
    Geometry geometry(3);
    geometry.addStream(vertices);
    VertexPools::releasePool(vertices);
    // Fails a single call, so the second bind meets a working device with nothing else changed.
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::CreateVertexDeclaration, E_OUTOFMEMORY);
    EXPECT_FALSE(geometry.bind());
    EXPECT_EQ(geometry.declaration, nullptr);
    EXPECT_THAT(log_.lines(), ElementsAre(testing::EndsWith("\tERROR\tFailed to create a vertex declaration of layout 2")));
    EXPECT_TRUE(d3d9_test::draws(g_d3dDevice).empty());

    ASSERT_TRUE(geometry.bind());
    ASSERT_NE(geometry.declaration, nullptr);
    EXPECT_NE(geometry.declaration->declaration, nullptr);
    ASSERT_TRUE(geometry.draw());
    const std::vector<d3d9_test::DrawRecord> draws = d3d9_test::draws(g_d3dDevice);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].declaration, geometry.declaration->declaration);
    EXPECT_EQ(log_.lines().size(), 1u);
}

// A declaration the device refuses is asked for again at every bind of its geometries: the line is
// written once per bucket (the layout of stream 0) and device life, a different failure of the
// bucket once more, and a new device life writes each again.
TEST_F(GeometryTest, ABucketsFailuresAreWrittenOncePerDeviceLife)
{
    const VertexElement position{usagePosition, D3DDECLTYPE_FLOAT3, 0};
    const VertexElement t{usageTexCoord, D3DDECLTYPE_FLOAT2, 1};
    const int baseLayout = VertexPools::getBuiltinLayout(1);
    VertexPool* base = VertexPools::allocStatic(baseLayout, 3);
    // A second POSITION0, which the device refuses in one declaration with the first.
    VertexPool* clash = VertexPools::allocStatic(VertexPools::registerLayout(layout(1, {position})), 3);
    VertexPool* wide = VertexPools::allocStatic(VertexPools::registerLayout(layout(2, {t, t, t, t, t})), 3);
    Geometry refused(3), tooWide(3), fine(3);
    refused.addStream(base);
    refused.addStream(clash);
    tooWide.addStream(base);
    // Three streams of five add 15 elements, and those of base take the total past 16. With base
    // that makes four streams, still within the stream limit, so it is the element limit that
    // refuses.
    for (int i = 0; i < 3; ++i)
        tooWide.addStream(wide);
    fine.addStream(base);
    for (VertexPool* pool : {base, clash, wide})
        VertexPools::releasePool(pool);
    const std::string refusal = "Failed to create a vertex declaration of layout " + std::to_string(baseLayout);
    const std::string overflow = "A vertex declaration would hold more than 16 elements";

    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(refused.bind());
    EXPECT_THAT(newLogLines(), ElementsAre(refusal));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(tooWide.bind());
        EXPECT_FALSE(refused.bind());
        EXPECT_TRUE(fine.bind());
    }
    // Only the overflow is new: the refusal was noted before, and neither the other failure nor
    // the successful binds of fine in the same bucket make it due again.
    EXPECT_THAT(newLogLines(), ElementsAre(overflow));

    FailureNote::newDeviceLife();
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(refused.bind());
        EXPECT_FALSE(tooWide.bind());
    }
    // The order is that of the first round after the notes were renewed, where refused binds
    // before tooWide.
    EXPECT_THAT(newLogLines(), ElementsAre(refusal, overflow));
}

// Each bucket keeps its own note; binds of geometries without streams have one of their own.
TEST_F(GeometryTest, FailuresOfOtherBucketsAreWrittenOnTheirOwn)
{
    const VertexElement position{usagePosition, D3DDECLTYPE_FLOAT3, 0};
    VertexPool* clash = VertexPools::allocStatic(VertexPools::registerLayout(layout(1, {position})), 3);
    Geometry streamless(3);
    std::vector<std::unique_ptr<Geometry>> refused;
    for (std::uint32_t builtin = 0; builtin < VertexPools::builtinCount; ++builtin) {
        VertexPool* base = VertexPools::allocStatic(VertexPools::getBuiltinLayout(builtin), 3);
        refused.push_back(std::make_unique<Geometry>(3));
        refused.back()->addStream(base);
        refused.back()->addStream(clash);
        VertexPools::releasePool(base);
    }
    VertexPools::releasePool(clash);
    for (int i = 0; i < 100; ++i) {
        for (const auto& geometry : refused)
            EXPECT_FALSE(geometry->bind());
        EXPECT_FALSE(streamless.bind());
    }
    // The lines come in the order of the first round, built-in layouts ascending and the
    // streamless geometry last; the other 99 rounds add none.
    std::vector<std::string> expected;
    for (std::uint32_t builtin = 0; builtin < VertexPools::builtinCount; ++builtin)
        expected.push_back("Failed to create a vertex declaration of layout " +
                           std::to_string(VertexPools::getBuiltinLayout(builtin)));
    expected.push_back("A geometry without vertex streams has no vertex declaration");
    EXPECT_EQ(newLogLines(), expected);
}

TEST_F(GeometryTest, LimitsAreRefusedWithoutDeviceCalls)
{
    const VertexElement t{usageTexCoord, D3DDECLTYPE_FLOAT2, 0};
    VertexPool* pool = VertexPools::allocStatic(1, 3);
    Geometry geometry(3);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(geometry.addStream(pool));
    // Discards the earlier lines, so that the count below is of the refused fifth stream alone.
    newLogLines();
    EXPECT_FALSE(geometry.addStream(pool));
    EXPECT_EQ(geometry.streamCount, 4u);
    EXPECT_EQ(newLogLines().size(), 1u);

    // Four streams of five elements pass 16 elements.
    const int wide = VertexPools::registerLayout(layout(1, {t, t, t, t, t}));
    VertexPool* widePool = VertexPools::allocStatic(wide, 3);
    Geometry tooWide(3);
    for (int i = 0; i < 4; ++i)
        tooWide.addStream(widePool);
    Geometry empty(3);
    newLogLines();
    EXPECT_FALSE(tooWide.bind());
    EXPECT_FALSE(empty.bind());
    EXPECT_EQ(DeclCache::create(&empty), nullptr); // no stream, no bucket to build in
    // Three refusals but two lines: create() on the streamless geometry adds none after its bind.
    EXPECT_EQ(newLogLines().size(), 2u);

    // The entry of layout 1 alone and 31 more fill its bucket; the 33rd is refused.
    Geometry single(3);
    single.addStream(pool);
    ASSERT_TRUE(single.bind());
    // i = 0 gives type 0 with index 1, i = 14 type 0 with index 15, i = 15 type 1 with index 1,
    // and i = 31 type 2 with index 2. No two pairs are equal, so each layout asks for an entry of
    // its own.
    for (std::uint32_t i = 0; i < 32; ++i) {
        // Second streams the device accepts: texture coordinates 1 to 15 of three types.
        const VertexElement coordinate{usageTexCoord, i / 15, i % 15 + 1};
        VertexPool* second = VertexPools::allocStatic(VertexPools::registerLayout(layout(1, {coordinate})), 1);
        Geometry g(3);
        g.addStream(pool);
        g.addStream(second);
        VertexPools::releasePool(second);
        // The geometry ends with each round but its cache entry stays, or the bucket would not
        // fill. Rounds 0 to 30 take entries 2 to 32, and round 31 finds none free.
        EXPECT_EQ(g.bind(), i < 31) << i;
    }
    EXPECT_EQ(newLogLines().size(), 1u);
    d3d9_test::clearRecords(g_d3dDevice);
    EXPECT_FALSE(tooWide.bind());
    EXPECT_TRUE(d3d9_test::draws(g_d3dDevice).empty());

    geometry.clear();
    tooWide.clear();
    single.clear();
    VertexPools::releasePool(pool);
    VertexPools::releasePool(widePool);
}

} // namespace
