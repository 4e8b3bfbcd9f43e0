/*
 * Holds the bindings a draw reads from and decides whether a draw may run. Setters store what they
 * are given after checking only stream numbers and frequencies; whether buffers are present and
 * large enough is checked at draw time, so the order of the setters does not matter. An accepted
 * draw goes to recordDraw, which counts it and, while recording is on, copies the current bindings
 * into a record. No pixels are produced here.
 */
#include "platform/d3d9/device/draw_state.h"

namespace d3d9rt {
namespace {

constexpr UINT frequencyFlags = D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA;

// Vertices (or indices) that primitiveCount primitives of the type take; 0 for an unknown type.
std::uint64_t verticesOf(D3DPRIMITIVETYPE type, UINT primitiveCount)
{
    // Widened before multiplying, so 2,000,000,000 triangles give 6,000,000,000 vertices instead
    // of a wrapped 32-bit number. Strips and fans give a nonzero result even for no primitives, so
    // callers test primitiveCount themselves.
    const std::uint64_t count = primitiveCount;
    switch (type) {
    case D3DPT_POINTLIST:
        return count;
    case D3DPT_LINELIST:
        return count * 2;
    case D3DPT_LINESTRIP:
        return count + 1;
    case D3DPT_TRIANGLELIST:
        return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return count + 2;
    }
    return 0;
}

} // namespace

HRESULT DrawState::setVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    declaration_ = static_cast<VertexDeclaration*>(declaration);
    return D3D_OK;
}

HRESULT DrawState::setStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    if (stream >= streams_.size())
        return D3DERR_INVALIDCALL;
    // The stream's frequency is left as it was; only setStreamSourceFreq and reset change it.
    Stream& bound = streams_[stream];
    bound.buffer = static_cast<VertexBuffer*>(buffer);
    bound.offset = offset;
    bound.stride = stride;
    return D3D_OK;
}

HRESULT DrawState::setStreamSourceFreq(UINT stream, UINT setting)
{
    const UINT flags = setting & frequencyFlags;
    // Refuses both flags together, a count of zero and instance data on stream 0. Because a stored
    // count is never zero, streamsHold can divide by it and instanceCount is at least 1.
    if (stream >= streams_.size() || flags == frequencyFlags || (setting & ~frequencyFlags) == 0 ||
        (stream == 0 && flags == D3DSTREAMSOURCE_INSTANCEDATA))
        return D3DERR_INVALIDCALL;
    streams_[stream].frequency = setting;
    return D3D_OK;
}

HRESULT DrawState::setIndices(IDirect3DIndexBuffer9* buffer)
{
    indices_ = static_cast<IndexBuffer*>(buffer);
    return D3D_OK;
}

UINT DrawState::instanceCount() const
{
    const UINT frequency = streams_[0].frequency;
    return (frequency & D3DSTREAMSOURCE_INDEXEDDATA) != 0 ? frequency & ~frequencyFlags : 1;
}

// count and instances must be at least 1, as both draw methods ensure, or the subtractions below
// would wrap. Streams the declaration does not read need no buffer.
bool DrawState::streamsHold(std::int64_t first, std::uint64_t count, UINT instances) const
{
    if (first < 0)
        return false;
    for (UINT i = 0; i < streams_.size(); ++i) {
        const UINT extent = declaration_->extent(i);
        if (extent == 0)
            continue;
        const Stream& stream = streams_[i];
        if (stream.buffer == nullptr)
            return false;
        std::uint64_t firstElement = static_cast<std::uint64_t>(first);
        std::uint64_t elements = count;
        if ((stream.frequency & D3DSTREAMSOURCE_INSTANCEDATA) != 0) {
            // An instance stream advances once every step instances and starts at its first
            // element whatever the base vertex: 10 instances at step 4 read (10 - 1) / 4 + 1 = 3
            // elements.
            const UINT step = stream.frequency & ~frequencyFlags;
            firstElement = 0;
            elements = (instances - 1) / step + 1;
        }
        const std::uint64_t size = stream.buffer->desc().Size;
        const std::uint64_t last = firstElement + elements - 1;
        // The last element needs only its extent, not a full stride. Offset 16, stride 32, last
        // element 12 and extent 24 need 16 + 384 + 24 = 424 bytes. Testing last against size first
        // keeps the product within 64 bits; stride 0 rereads one element, so it skips that test.
        if ((stream.stride != 0 && last > size) || stream.offset + last * stream.stride + extent > size)
            return false;
    }
    return true;
}

HRESULT DrawState::drawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    const std::uint64_t vertices = verticesOf(type, primitiveCount);
    if (primitiveCount == 0 || vertices == 0 || declaration_ == nullptr || !streamsHold(startVertex, vertices, 1))
        return D3DERR_INVALIDCALL;
    recordDraw({false, type, static_cast<INT>(startVertex), 0, 0, 0, primitiveCount, nullptr, {}, {}, nullptr});
    return D3D_OK;
}

HRESULT DrawState::drawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minVertexIndex,
                                        UINT numVertices, UINT startIndex, UINT primitiveCount)
{
    const std::uint64_t indices = verticesOf(type, primitiveCount);
    if (primitiveCount == 0 || indices == 0 || numVertices == 0 || declaration_ == nullptr || indices_ == nullptr)
        return D3DERR_INVALIDCALL;
    const D3DINDEXBUFFER_DESC& indexDesc = indices_->desc();
    const std::uint64_t indexSize = indexDesc.Format == D3DFMT_INDEX32 ? 4 : 2;
    // The base is added in 64 bits and may be negative as long as the sum is not: base -5 with
    // lowest index 5 starts at vertex 0. The index values themselves are not read; the caller's
    // vertex range is trusted.
    if ((startIndex + indices) * indexSize > indexDesc.Size ||
        !streamsHold(std::int64_t{baseVertex} + minVertexIndex, numVertices, instanceCount()))
        return D3DERR_INVALIDCALL;
    recordDraw({true, type, baseVertex, minVertexIndex, numVertices, startIndex, primitiveCount, nullptr, {}, {},
                static_cast<IDirect3DIndexBuffer9*>(indices_)});
    return D3D_OK;
}

void DrawState::recordDraw(d3d9_test::DrawRecord draw)
{
    // Counting happens even with recording off. Both callers have checked that declaration_ is
    // set, which the code below relies on.
    ++counters_.draws;
    counters_.primitives += draw.primitiveCount;
    if (!recording_)
        return;
    draw.declaration = static_cast<IDirect3DVertexDeclaration9*>(declaration_);
    draw.elements = declaration_->elements();
    for (UINT i = 0; i < streams_.size(); ++i) {
        const Stream& stream = streams_[i];
        if (declaration_->extent(i) != 0)
            draw.streams.push_back({i, static_cast<IDirect3DVertexBuffer9*>(stream.buffer), stream.offset,
                                    stream.stride, stream.frequency});
    }
    draws_.push_back(std::move(draw));
}

HRESULT DrawState::keepLock(const void* buffer, D3DRESOURCETYPE type, UINT offset, UINT size, DWORD flags)
{
    locks_.push_back({buffer, type, offset, size, flags});
    return D3D_OK;
}

void DrawState::clearRecords()
{
    locks_.clear();
    draws_.clear();
}

void DrawState::forget(const void* object)
{
    if (declaration_ == object)
        declaration_ = nullptr;
    // Buffers are compared by the address of their interface, which is what the caller has to
    // pass.
    if (static_cast<const void*>(static_cast<IDirect3DIndexBuffer9*>(indices_)) == object)
        indices_ = nullptr;
    // The loop runs to the end because one buffer can be bound to several streams.
    for (Stream& stream : streams_) {
        if (static_cast<const void*>(static_cast<IDirect3DVertexBuffer9*>(stream.buffer)) == object)
            stream.buffer = nullptr;
    }
}

void DrawState::reset()
{
    // Counters, records and the recording switch survive.
    declaration_ = nullptr;
    streams_ = {};
    indices_ = nullptr;
}

} // namespace d3d9rt
