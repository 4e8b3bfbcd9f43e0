/*
 * Drives draw calls through a Direct3D 9 device and checks which are accepted, which are refused,
 * and what is recorded of them. The fixture binds a declaration, two vertex streams and an index
 * buffer sized so that ranges can be tried right up to their last vertex or index. Parameterised
 * cases wrap one draw and its expected result, while the other tests change a binding and draw
 * again. Records and counters are read back through d3d9_test, and records are kept only while
 * recording is switched on.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace d3d9_testing;

// Elements have no padding: equal bytes are equal fields.
bool sameElements(const std::vector<D3DVERTEXELEMENT9>& a, const std::vector<D3DVERTEXELEMENT9>& b)
{
    // The size test comes first so that memcmp never reads past the shorter list.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(D3DVERTEXELEMENT9)) == 0;
}

// Position and colour on stream 0 (16 bytes a vertex), a texture coordinate on stream 1 (8 bytes).
const std::vector<D3DVERTEXELEMENT9> twoStreams = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {1, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END_ELEMENT,
};

// A recording device with the two-stream declaration set, 10 vertices on each stream and 12
// indices.
class DrawTest : public SampleDeviceTest {
protected:
    void SetUp() override
    {
        SampleDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        // Has to precede the draws, because a draw made while recording is off leaves no record.
        d3d9_test::setRecording(device_.get(), true);
        declaration_ = declaration(twoStreams);
        ASSERT_NE(declaration_, nullptr);
        // 160 bytes at stride 16 and 80 bytes at stride 8 both give 10 vertices; the 24 bytes
        // below give 12 two-byte indices. The expected results in the range cases depend on these
        // sizes.
        positions_ = vertexBuffer(160);
        coordinates_ = vertexBuffer(80);
        IDirect3DIndexBuffer9* indices = nullptr;
        ASSERT_EQ(device_->CreateIndexBuffer(24, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
        indices_.reset(indices);
        bindAll();
    }

    // Also called by tests that lost their bindings. It returns void because the ASSERT macros
    // need that, and a failure here leaves only this helper, not the calling test.
    void bindAll()
    {
        ASSERT_EQ(device_->SetVertexDeclaration(declaration_.get()), D3D_OK);
        ASSERT_EQ(device_->SetStreamSource(0, positions_.get(), 0, 16), D3D_OK);
        ASSERT_EQ(device_->SetStreamSource(1, coordinates_.get(), 0, 8), D3D_OK);
        ASSERT_EQ(device_->SetIndices(indices_.get()), D3D_OK);
    }

    // The result code is not looked at: a failed creation leaves the pointer null, so callers test
    // the returned Ref instead. The Ref takes over the creation reference without adding one.
    Ref<IDirect3DVertexDeclaration9> declaration(const std::vector<D3DVERTEXELEMENT9>& elements)
    {
        IDirect3DVertexDeclaration9* made = nullptr;
        device_->CreateVertexDeclaration(elements.data(), &made);
        return Ref<IDirect3DVertexDeclaration9>(made);
    }

    Ref<IDirect3DVertexBuffer9> vertexBuffer(UINT length)
    {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device_->CreateVertexBuffer(length, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
        return Ref<IDirect3DVertexBuffer9>(buffer);
    }

    Ref<IDirect3DVertexDeclaration9> declaration_;
    Ref<IDirect3DVertexBuffer9> positions_;
    Ref<IDirect3DVertexBuffer9> coordinates_;
    Ref<IDirect3DIndexBuffer9> indices_;
};

TEST_F(DrawTest, DeclarationsGiveBackTheirElements)
{
    UINT count = 0;
    // A null array asks for the count alone. The count includes the end element, so three real
    // elements give 4.
    ASSERT_EQ(declaration_->GetDeclaration(nullptr, &count), D3D_OK);
    EXPECT_EQ(count, 4u);
    std::vector<D3DVERTEXELEMENT9> elements(count);
    ASSERT_EQ(declaration_->GetDeclaration(elements.data(), &count), D3D_OK);
    EXPECT_TRUE(sameElements(elements, twoStreams));
    EXPECT_EQ(declaration_->GetDeclaration(elements.data(), nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DrawTest, RefusesDeclarationsTheRuntimeRefuses)
{
    const D3DVERTEXELEMENT9 position{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0};
    // In order: an unused type on a real element, an offset of 2 that is not a multiple of 4,
    // stream 16 when the last is 15, usage 14 when the last is 13, and position 0 declared twice.
    // The final list repeats one position and has no end element at all.
    const std::vector<std::vector<D3DVERTEXELEMENT9>> refused = {
        {{0, 0, D3DDECLTYPE_UNUSED, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END_ELEMENT},
        {{0, 2, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END_ELEMENT},
        {{16, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END_ELEMENT},
        {{0, 0, D3DDECLTYPE_FLOAT3, 0, 14, 0}, D3DDECL_END_ELEMENT},
        {position, {1, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END_ELEMENT},
        std::vector<D3DVERTEXELEMENT9>(MAXD3DDECLLENGTH, position),
    };
    for (const auto& elements : refused) {
        IDirect3DVertexDeclaration9* made = nullptr;
        EXPECT_EQ(device_->CreateVertexDeclaration(elements.data(), &made), D3DERR_INVALIDCALL);
        EXPECT_EQ(made, nullptr);
    }
}

// The cases are built before a device exists, so the call is stored and handed the fixture's
// device when the test runs.
struct DrawCase {
    std::string name;
    std::function<HRESULT(IDirect3DDevice9*)> draw;
    HRESULT expected;
};

void PrintTo(const DrawCase& c, std::ostream* out)
{
    *out << c.name;
}

// SetUp runs anew for each case, so a binding removed by one case is back for the next.
class DrawChecks : public DrawTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(DrawChecks, MeasureTheDrawAgainstTheBoundBuffers)
{
    EXPECT_EQ(GetParam().draw(device_.get()), GetParam().expected);
    // A refused draw must leave no trace, not even a record marked as failed.
    EXPECT_EQ(d3d9_test::draws(device_.get()).size(), SUCCEEDED(GetParam().expected) ? 1u : 0u);
}

DrawCase primitive(std::string name, D3DPRIMITIVETYPE type, UINT start, UINT count, HRESULT expected)
{
    return {std::move(name), [=](IDirect3DDevice9* d) { return d->DrawPrimitive(type, start, count); }, expected};
}

DrawCase indexed(std::string name, INT base, UINT min, UINT vertices, UINT start, UINT count, HRESULT expected)
{
    return {std::move(name),
            [=](IDirect3DDevice9* d) {
                return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, base, min, vertices, start, count);
            },
            expected};
}

// The removal happens inside the stored call, after SetUp has bound everything. The draw itself
// would fit the full bindings, so a refusal can only come from what was removed.
DrawCase unbound(std::string name, std::function<void(IDirect3DDevice9*)> unbind)
{
    return {std::move(name),
            [=](IDirect3DDevice9* d) {
                unbind(d);
                return d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1);
            },
            D3DERR_INVALIDCALL};
}

// A list of n triangles needs 3n vertices, a strip or fan n + 2, a line strip n + 1. Starting at
// 1, three triangles end at 1 + 9 = 10, the last that fits; starting at 2 they end at 11. Indexed
// draws are checked twice: start + 3n against 12 indices, so 3 + 12 = 15 fails, and base + min +
// vertices against 10. There 4 + 2 + 4 fits and 5 + 2 + 4 does not. A negative base is fine as
// long as base + min is not below zero: -2 + 2 is, -3 + 2 is not.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DrawChecks,
    testing::Values(
        primitive("AllVerticesAsTriangles", D3DPT_TRIANGLELIST, 1, 3, D3D_OK),
        primitive("OneVertexTooMany", D3DPT_TRIANGLELIST, 2, 3, D3DERR_INVALIDCALL),
        primitive("StripOfAllVertices", D3DPT_TRIANGLESTRIP, 0, 8, D3D_OK),
        primitive("FanPastTheEnd", D3DPT_TRIANGLEFAN, 1, 8, D3DERR_INVALIDCALL),
        primitive("LineStrip", D3DPT_LINESTRIP, 0, 9, D3D_OK),
        primitive("Points", D3DPT_POINTLIST, 9, 1, D3D_OK),
        primitive("NoPrimitives", D3DPT_TRIANGLELIST, 0, 0, D3DERR_INVALIDCALL),
        primitive("UnknownType", static_cast<D3DPRIMITIVETYPE>(7), 0, 1, D3DERR_INVALIDCALL),
        indexed("AllIndices", 0, 0, 10, 0, 4, D3D_OK),
        indexed("IndicesPastTheEnd", 0, 0, 10, 3, 4, D3DERR_INVALIDCALL),
        indexed("VerticesUpToTheEnd", 4, 2, 4, 0, 1, D3D_OK),
        indexed("VerticesPastTheEnd", 5, 2, 4, 0, 1, D3DERR_INVALIDCALL),
        indexed("NegativeBaseMadeGoodByMin", -2, 2, 10, 0, 1, D3D_OK),
        indexed("NegativeFirstVertex", -3, 2, 3, 0, 1, D3DERR_INVALIDCALL),
        indexed("NoVertices", 0, 0, 0, 0, 1, D3DERR_INVALIDCALL),
        unbound("WithoutDeclaration", [](IDirect3DDevice9* d) { d->SetVertexDeclaration(nullptr); }),
        unbound("WithoutIndices", [](IDirect3DDevice9* d) { d->SetIndices(nullptr); }),
        unbound("WithoutAStreamTheDeclarationReads",
                [](IDirect3DDevice9* d) { d->SetStreamSource(1, nullptr, 0, 0); })),
    [](const auto& info) { return info.param.name; });

TEST_F(DrawTest, RecordsTheArgumentsAndWhatWasBound)
{
    // Skipping 8 bytes leaves 9 vertices on stream 1, and the indexed draw below uses exactly up
    // to 1 + 2 + 6 = 9.
    ASSERT_EQ(device_->SetStreamSource(1, coordinates_.get(), 8, 8), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(2, positions_.get(), 0, 4), D3D_OK); // not read by the declaration
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 2, 6, 3, 2), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_LINELIST, 4, 2), D3D_OK);

    const std::vector<d3d9_test::DrawRecord> draws = d3d9_test::draws(device_.get());
    ASSERT_EQ(draws.size(), 2u);
    const d3d9_test::DrawRecord& first = draws[0];
    EXPECT_TRUE(first.indexed);
    EXPECT_EQ(first.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(first.baseVertex, 1);
    EXPECT_EQ(first.minVertexIndex, 2u);
    EXPECT_EQ(first.numVertices, 6u);
    EXPECT_EQ(first.startIndex, 3u);
    EXPECT_EQ(first.primitiveCount, 2u);
    EXPECT_EQ(first.declaration, declaration_.get());
    EXPECT_TRUE(sameElements(first.elements, twoStreams));
    // Stream 2 is bound but absent here: a record lists the streams the declaration reads.
    ASSERT_EQ(first.streams.size(), 2u);
    EXPECT_EQ(first.streams[0].stream, 0u);
    EXPECT_EQ(first.streams[0].buffer, positions_.get());
    EXPECT_EQ(first.streams[0].stride, 16u);
    EXPECT_EQ(first.streams[1].stream, 1u);
    EXPECT_EQ(first.streams[1].buffer, coordinates_.get());
    EXPECT_EQ(first.streams[1].offset, 8u);
    EXPECT_EQ(first.streams[1].frequency, 1u);
    EXPECT_EQ(first.indexBuffer, indices_.get());
    const d3d9_test::DrawRecord& second = draws[1];
    EXPECT_FALSE(second.indexed);
    EXPECT_EQ(second.type, D3DPT_LINELIST);
    // A draw without indices stores its start vertex in baseVertex.
    EXPECT_EQ(second.baseVertex, 4);
    EXPECT_EQ(second.primitiveCount, 2u);
    EXPECT_EQ(second.indexBuffer, nullptr);

    const d3d9_test::DrawCounters counters = d3d9_test::drawCounters(device_.get());
    EXPECT_EQ(counters.draws, 2u);
    // Two triangles and two lines.
    EXPECT_EQ(counters.primitives, 4u);
    d3d9_test::clearRecords(device_.get());
    EXPECT_TRUE(d3d9_test::draws(device_.get()).empty());
}

TEST_F(DrawTest, WithoutRecordingOnlyCounts)
{
    d3d9_test::setRecording(device_.get(), false);
    void* data = nullptr;
    // A lock is made as well, to show that the switch silences lock records and draw records alike
    // while both counters go on.
    ASSERT_EQ(positions_->Lock(0, 16, &data, 0), D3D_OK);
    ASSERT_EQ(positions_->Unlock(), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 3), D3D_OK);
    EXPECT_TRUE(d3d9_test::locks(device_.get()).empty());
    EXPECT_TRUE(d3d9_test::draws(device_.get()).empty());
    const d3d9_test::DrawCounters counters = d3d9_test::drawCounters(device_.get());
    EXPECT_EQ(counters.locks, 1u);
    EXPECT_EQ(counters.draws, 1u);
    EXPECT_EQ(counters.primitives, 3u);
}

TEST_F(DrawTest, InstanceStreamsHoldOneElementPerStepOfInstances)
{
    // Stream 0 carries the number of instances, stream 1 how many instances share one element. Ten
    // instances at step 1 use all 10 elements; eleven need one too many; at step 2 eleven need
    // only 6, which fits again.
    ASSERT_EQ(device_->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 10), D3D_OK);
    ASSERT_EQ(device_->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3D_OK);
    ASSERT_EQ(device_->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 11), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 2), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3D_OK);
    const std::vector<d3d9_test::DrawRecord> draws = d3d9_test::draws(device_.get());
    ASSERT_EQ(draws.size(), 2u);
    // The refused draw left no record, so index 1 is the third call.
    EXPECT_EQ(draws[1].streams[0].frequency, D3DSTREAMSOURCE_INDEXEDDATA | 11);
    EXPECT_EQ(draws[1].streams[1].frequency, D3DSTREAMSOURCE_INSTANCEDATA | 2);

    // Stream 0 cannot hold instance data, a step of zero is refused, and stream numbers end at 15.
    EXPECT_EQ(device_->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetStreamSourceFreq(16, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetStreamSource(16, positions_.get(), 0, 16), D3DERR_INVALIDCALL);
}

TEST_F(DrawTest, StreamOffsetsCountTowardsTheBuffersEnd)
{
    // From 56, 24 bytes remain, just three vertices of 8. From 60 only 20 remain, so the third
    // vertex is cut short.
    ASSERT_EQ(device_->SetStreamSource(1, coordinates_.get(), 56, 8), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(1, coordinates_.get(), 60, 8), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
}

TEST_F(DrawTest, DestroyedObjectsAndResetLeaveTheBindings)
{
    // Drops the test's reference while the buffer is still bound. The draw then fails, so a
    // binding does not keep its buffer alive.
    coordinates_.reset();
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    coordinates_ = vertexBuffer(80);
    bindAll();
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);

    D3DPRESENT_PARAMETERS params = windowedParameters();
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    // Rebinding everything after Reset leaves the released declaration as the sole reason for the
    // last refusal.
    bindAll();
    declaration_.reset();
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
}

} // namespace
