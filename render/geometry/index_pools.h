#pragma once

// 16-bit index storage for geometry: static and dynamic index pools in shared Direct3D index
// buffers of 65536 indices (pool_table.h). Positions and sizes count indices. Process-wide,
// device thread only.

#include "platform/d3d9/d3d9.h"
#include "render/geometry/pool_table.h"

#include <cstdint>

namespace core {
class FileWriter;
}

struct IndexPool;
using IndexBufferEntry = BufferEntry<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC, IndexPool>;

// A range of an index buffer.
struct IndexPool {
    IndexBufferEntry* buffer = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::int32_t referenceCount = 0; // 1 at allocation, one more per geometry holding it
    IndexPool* next = nullptr;
    IndexPool* previous = nullptr;

    // Memory for count indices: a dynamic pool's next ring range, or a static pool's indices
    // from start on (count 0: to the pool's end); null when that cannot be had.
    void* lock(std::uint32_t count, std::uint32_t start);
    void unlock();
    // SetIndices with the pool's buffer; false, without device call, when its Direct3D buffer
    // is missing.
    bool bind() const;
    // Whether the pool's Direct3D buffer exists (it is missing between the halves of a reset, or
    // after its re-creation failed); the first miss of a buffer is logged at "WARNING".
    bool hasData() const { return buffer->buffer != nullptr || reportMissingBuffer(); }

    std::uint32_t getIndexCount() const { return indexCount; }
    // The buffer's record among the 256 (0 to 255).
    std::uint32_t bufferIndex() const { return buffer->index; }

private:
    bool reportMissingBuffer() const;
};

namespace IndexPools {

inline constexpr std::uint32_t bufferIndices = 65536;

// A static pool of count indices, or null (after an ERROR line when it exceeds a buffer).
IndexPool* allocStatic(std::uint32_t count);
IndexPool* allocDynamic();
void releasePool(IndexPool* pool);

void init();
void beforeReset();
void afterReset();
void shutdown();
void reportFrameStats();
// The "ip" dump.
void dump(core::FileWriter* out);

} // namespace IndexPools
