#pragma once

// What a device draws from: the vertex declaration, the streams with their buffers, offsets,
// strides and frequencies, and the index buffer. Draws are checked against them as the runtime
// checks them and counted; while recording is on (off at creation) they are recorded for the tests
// with the locks of the device's buffers, and the device keeps its Clear and StretchRect records.
// Bindings hold no reference: a buffer or declaration leaves them when it is destroyed.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3d9/resources/buffer.h"
#include "platform/d3d9/resources/vertex_declaration.h"

#include <array>
#include <cstdint>
#include <vector>

namespace d3d9rt {

class DrawState {
public:
    HRESULT setVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    HRESULT setStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
    HRESULT setStreamSourceFreq(UINT stream, UINT setting);
    HRESULT setIndices(IDirect3DIndexBuffer9* buffer);
    HRESULT drawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT drawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minVertexIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount);

    // A buffer or declaration that is being destroyed leaves every binding.
    void forget(const void* object);
    // Everything unbound and every frequency back to 1, as after Reset.
    void reset();

    // Counts a lock of a buffer and, when recording, keeps its record; D3D_OK. Inline, with the
    // record kept out of line and last, so that a lock that ends with this call makes no call
    // of its own while recording is off.
    HRESULT recordLock(const void* buffer, D3DRESOURCETYPE type, UINT offset, UINT size, DWORD flags)
    {
        ++counters_.locks;
        return recording_ ? keepLock(buffer, type, offset, size, flags) : D3D_OK;
    }
    const std::vector<d3d9_test::LockRecord>& locks() const { return locks_; }
    const std::vector<d3d9_test::DrawRecord>& draws() const { return draws_; }
    void clearRecords();
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    const d3d9_test::DrawCounters& counters() const { return counters_; }

private:
    struct Stream {
        VertexBuffer* buffer = nullptr;
        UINT offset = 0;
        UINT stride = 0;
        UINT frequency = 1;
    };

    // Whether every stream the declaration reads holds the vertices from first on, count of them;
    // instance-data streams hold the instances instead.
    bool streamsHold(std::int64_t first, std::uint64_t count, UINT instances) const;
    // Instances of an indexed draw: the count of an indexed-data frequency on stream 0, else 1.
    UINT instanceCount() const;
    void recordDraw(d3d9_test::DrawRecord draw);
    HRESULT keepLock(const void* buffer, D3DRESOURCETYPE type, UINT offset, UINT size, DWORD flags);

    VertexDeclaration* declaration_ = nullptr;
    std::array<Stream, VertexDeclaration::maxStreams> streams_{};
    IndexBuffer* indices_ = nullptr;
    bool recording_ = false;
    d3d9_test::DrawCounters counters_{};
    std::vector<d3d9_test::LockRecord> locks_;
    std::vector<d3d9_test::DrawRecord> draws_;
};

} // namespace d3d9rt
