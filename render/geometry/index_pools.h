#pragma once

// 16-bit index storage for geometry: static and dynamic index pools in shared Direct3D index
// buffers of 65536 indices (pool_table.h). Positions and sizes count indices. Process-wide,
// device thread only.

#include "platform/d3d9/d3d9.h"
#include "render/geometry/pool_table.h"

#include <cstddef>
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
    inline void* lock(std::uint32_t count, std::uint32_t start);
    inline void unlock();
    // SetIndices with the pool's buffer; false, without device call, when its Direct3D buffer
    // is missing.
    inline bool bind() const;
    // Whether the pool's Direct3D buffer exists (it is missing between the halves of a reset, or
    // after its re-creation failed); a miss is logged at "WARNING" once per buffer and device life.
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
// Inline: geometry may be allocated for a single draw.
inline IndexPool* allocStatic(std::uint32_t count);
IndexPool* allocDynamic();
inline void releasePool(IndexPool* pool);

void init();
void beforeReset();
void afterReset();
void shutdown();
void reportFrameStats();
// The "ip" dump.
void dump(core::FileWriter* out);

} // namespace IndexPools

// The pool table behind IndexPool and IndexPools, here so that the locks, binds and releases
// made for every draw compile inline; code outside render/geometry goes through
// IndexPool and IndexPools.
namespace IndexPools::detail {

struct PoolTraits {
    using Pool = IndexPool;
    using Entry = IndexBufferEntry;
    using D3DBuffer = IDirect3DIndexBuffer9;
    struct Kind {}; // index pools differ in their ranges only

    static constexpr Kind sentinel{};
    static void setKind(Pool&, Kind) {}

    static constexpr std::uint32_t capacity = bufferIndices;
    static constexpr std::uint32_t bytesPerUnit = 2;
    static constexpr std::size_t maxBuffers = 256;
    static constexpr std::size_t maxPools = 4096;
    static constexpr PoolMessages messages{"Failed to create ib",
                                           "!!!!Failed to recreate index buffer",
                                           "Failed to lock ib",
                                           "Failed to unlock ib",
                                           "!!!Some index pools were not cleared",
                                           "!!!Some index buffers were not cleared",
                                           "index"};

    static std::uint32_t& start(Pool& pool) { return pool.firstIndex; }
    static std::uint32_t& count(Pool& pool) { return pool.indexCount; }
    static std::uint32_t& extent(Pool& pool) { return pool.indexCount; }
    static std::uint32_t unitsPerElement(const Pool&) { return 1; }

    static void fillDesc(Entry& buffer, bool dynamic);
    static HRESULT create(IDirect3DDevice9* device, Entry& buffer);

    static void bind(IDirect3DDevice9* device, const Pool& pool) { device->SetIndices(pool.buffer->buffer); }
};

extern PoolTable<PoolTraits> table;

} // namespace IndexPools::detail

void* IndexPool::lock(std::uint32_t count, std::uint32_t start)
{
    return IndexPools::detail::table.lock(*this, count, start);
}

void IndexPool::unlock()
{
    IndexPools::detail::table.unlock(*this);
}

bool IndexPool::bind() const
{
    return IndexPools::detail::table.bind(*this);
}

IndexPool* IndexPools::allocStatic(std::uint32_t count)
{
    return detail::table.allocStatic(count, count, detail::PoolTraits::Kind{});
}

void IndexPools::releasePool(IndexPool* pool)
{
    detail::table.releasePool(pool);
}
