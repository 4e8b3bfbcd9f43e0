#pragma once

// Vertex storage for geometry: static and dynamic vertex pools in shared 2 MB Direct3D vertex
// buffers (pool_table.h), and the table of engine vertex layouts whose handles key the pools,
// geometry and the declaration cache. Process-wide, device thread only.

#include "platform/d3d9/d3d9.h"
#include "render/geometry/pool_table.h"
#include "render/geometry/vertex_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace core {
class FileWriter;
}

struct VertexPool;
using VertexBufferEntry = BufferEntry<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC, VertexPool>;

// A range of a vertex buffer holding vertices of one layout.
struct VertexPool {
    VertexBufferEntry* buffer = nullptr;
    std::int32_t layout = -1; // layout handle; -1 in a never-used record
    std::uint32_t offset = 0; // bytes from the buffer's start
    std::uint32_t vertexCount = 0;
    std::uint32_t bytes = 0; // vertexCount x the layout's stride, so that placing pools reads no layout
    std::int32_t referenceCount = 0; // 1 at allocation, one more per geometry stream holding it
    VertexPool* next = nullptr;
    VertexPool* previous = nullptr;

    // Memory for count vertices: a dynamic pool's next ring range, or a static pool's vertices
    // from start on (count 0: to the pool's end); null when that cannot be had.
    inline void* lock(std::uint32_t count, std::uint32_t start);
    inline void unlock();
    // SetStreamSource on the layout's stream; false, without device call, when the pool's
    // Direct3D buffer is missing.
    inline bool bind() const;
    // Whether the pool's Direct3D buffer exists (it is missing between the halves of a reset, or
    // after its re-creation failed); a miss is logged at "WARNING" once per buffer and device life.
    bool hasData() const { return buffer->buffer != nullptr || reportMissingBuffer(); }

    const VertexLayout* getLayout() const;
    std::int32_t getLayoutHandle() const { return layout; }
    std::uint32_t getVertexCount() const { return vertexCount; }
    // The buffer's record among the 256 (0 to 255).
    std::uint32_t bufferIndex() const { return buffer->index; }

private:
    bool reportMissingBuffer() const;
};

namespace VertexPools {

inline constexpr std::uint32_t bufferBytes = 2097152;
inline constexpr std::uint32_t maxLayouts = 64;
inline constexpr std::uint32_t builtinCount = 4;

// The handle of an equal registered layout, else of the layout copied into the table with its
// stride; -1 after an ERROR line for a layout outside the tables or a full table.
int registerLayout(const VertexLayout& layout);
// The first equal layout's handle, or -1.
int findLayout(const VertexLayout& layout);
int getBuiltinLayout(std::uint32_t index);
// The registered layouts, read on every pool operation: through the functions below.
struct LayoutTable {
    std::array<VertexLayout, maxLayouts> layouts;
    std::uint32_t count;
};
extern LayoutTable layoutTable;

// The layout of a handle, or null for a handle that is not registered.
inline const VertexLayout* getLayout(int handle)
{
    const auto index = static_cast<std::uint32_t>(handle);
    return index < layoutTable.count ? &layoutTable.layouts[index] : nullptr;
}

// The layout's stride; 0 for a handle that is not registered.
inline std::uint32_t getStride(int handle)
{
    const VertexLayout* layout = getLayout(handle);
    return layout != nullptr ? layout->stride : 0;
}

// A static pool of count vertices, or null (after an ERROR line when it exceeds a buffer or
// the layout is not registered). Inline: geometry may be allocated for a single draw.
inline VertexPool* allocStatic(int layout, std::uint32_t count);
// A dynamic pool, or null.
VertexPool* allocDynamic(int layout);
inline void releasePool(VertexPool* pool);

void init();
void beforeReset();
void afterReset();
void shutdown();
void reportFrameStats();
// The "vp" dump.
void dump(core::FileWriter* out);

} // namespace VertexPools

// The pool table behind VertexPool and VertexPools, here so that the locks, binds and releases
// made for every draw compile inline; code outside render/geometry goes through
// VertexPool and VertexPools.
namespace VertexPools::detail {

struct PoolTraits {
    using Pool = VertexPool;
    using Entry = VertexBufferEntry;
    using D3DBuffer = IDirect3DVertexBuffer9;
    using Kind = std::int32_t; // the layout handle

    static constexpr Kind sentinel = 0;
    static void setKind(Pool& pool, Kind layout) { pool.layout = layout; }

    static constexpr std::uint32_t capacity = bufferBytes;
    static constexpr std::uint32_t bytesPerUnit = 1;
    static constexpr std::size_t maxBuffers = 256;
    static constexpr std::size_t maxPools = 8192;
    static constexpr PoolMessages messages{"Failed to create vb",
                                           "!!!!Failed to recreate vb",
                                           "Failed to lock vb",
                                           "Failed to unlock vb",
                                           "!!!Some vertex pools were not cleared",
                                           "!!!Some vertex buffers were not cleared",
                                           "vertex"};

    static std::uint32_t& start(Pool& pool) { return pool.offset; }
    static std::uint32_t& count(Pool& pool) { return pool.vertexCount; }
    static std::uint32_t& extent(Pool& pool) { return pool.bytes; }
    static std::uint32_t unitsPerElement(const Pool& pool) { return getStride(pool.layout); }

    static void fillDesc(Entry& buffer, bool dynamic);
    static HRESULT create(IDirect3DDevice9* device, Entry& buffer);

    static void bind(IDirect3DDevice9* device, const Pool& pool)
    {
        // A pool's layout stays registered while the pool lives.
        const VertexLayout& layout = layoutTable.layouts[static_cast<std::uint32_t>(pool.layout)];
        device->SetStreamSource(layout.stream, pool.buffer->buffer, pool.offset, layout.stride);
    }
};

extern PoolTable<PoolTraits> table;

// Null, after the ERROR line of a pool asked for with a layout that is not registered.
[[gnu::cold]] VertexPool* refuseLayout(int layout);

} // namespace VertexPools::detail

void* VertexPool::lock(std::uint32_t count, std::uint32_t start)
{
    return VertexPools::detail::table.lock(*this, count, start);
}

void VertexPool::unlock()
{
    VertexPools::detail::table.unlock(*this);
}

bool VertexPool::bind() const
{
    return VertexPools::detail::table.bind(*this);
}

VertexPool* VertexPools::allocStatic(int layout, std::uint32_t count)
{
    const VertexLayout* registered = getLayout(layout);
    if (registered == nullptr)
        return detail::refuseLayout(layout);
    return detail::table.allocStatic(count, std::uint64_t{count} * registered->stride, layout);
}

void VertexPools::releasePool(VertexPool* pool)
{
    detail::table.releasePool(pool);
}
