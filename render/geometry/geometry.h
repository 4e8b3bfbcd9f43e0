#pragma once

// A drawable piece of mesh: a primitive kind, up to four vertex streams and an optional index
// pool, with the draw parameters. It holds one reference on each pool, derives its primitive
// count from them, keeps the two one-byte keys of the render queue's sort, and binds itself to
// the device with a declaration from the declaration cache.

#include "d3dapp/framework_globals.h"
#include "render/common/sort_key.h"
#include "render/geometry/decl_cache.h"
#include "render/geometry/index_pools.h"
#include "render/geometry/vertex_pools.h"

#include <cstdint>
#include <iterator>

// Primitive kinds: point list, line list, line strip, triangle list, triangle strip, triangle
// fan; the Direct3D primitive type is kind + 1.
struct PrimitiveKindRow {
    std::uint32_t kind;
    D3DPRIMITIVETYPE type;
    std::uint32_t divisor;
    std::uint32_t minus;
};
// In the header, so that the count of a kind known where it is used folds to its division.
inline constexpr PrimitiveKindRow primitiveKinds[6] = {
    {0, D3DPT_POINTLIST, 1, 0},     {1, D3DPT_LINELIST, 2, 0},      {2, D3DPT_LINESTRIP, 1, 1},
    {3, D3DPT_TRIANGLELIST, 3, 0},  {4, D3DPT_TRIANGLESTRIP, 1, 2}, {5, D3DPT_TRIANGLEFAN, 1, 2},
};

class Geometry {
public:
    static constexpr std::uint32_t maxStreams = 4;

    explicit Geometry(std::uint32_t primitiveKind) : kind(primitiveKind) {}
    Geometry(const Geometry& other);
    // A copy that holds its own references.
    Geometry& operator=(const Geometry& other);
    // Inline, releases included: a geometry may live for a single draw.
    ~Geometry()
    {
        IndexPools::releasePool(indexPool);
        for (std::uint32_t i = 0; i < streamCount; ++i)
            VertexPools::releasePool(streams[i]);
    }

    // Holds the pool (null: none) instead of the current one; start and min index become 0.
    // Inline, as are addStream and draw: a geometry may be made for a single draw.
    void setIndexPool(IndexPool* pool)
    {
        // Referenced before the old one is released, which may be the same pool.
        if (pool != nullptr)
            ++pool->referenceCount;
        IndexPools::releasePool(indexPool);
        indexPool = pool;
        startIndex = 0;
        minIndex = 0;
        primitiveCount = pool != nullptr ? primitivesOf(kind, pool->getIndexCount()) : 0;
        updateSortKeys();
    }
    // Appends a vertex stream; false, after an ERROR line, for a null pool or a fifth stream.
    bool addStream(VertexPool* pool)
    {
        if (pool == nullptr || streamCount == maxStreams)
            return refuseStream(pool);
        streams[streamCount++] = pool;
        declaration = nullptr;
        if (streamCount == 1) {
            baseVertex = 0;
            vertexCount = pool->getVertexCount();
            if (indexPool == nullptr)
                primitiveCount = primitivesOf(kind, vertexCount);
        }
        updateSortKeys();
        ++pool->referenceCount;
        return true;
    }
    void releaseStreams();
    // Drops the index pool and every stream.
    void clear();
    // Inline, as every change of pools updates them.
    void updateSortKeys()
    {
        indexBufferKey = static_cast<std::uint8_t>(indexPool != nullptr ? indexPool->bufferIndex() : 0);
        vertexBufferKey = static_cast<std::uint8_t>(streamCount != 0 ? streams[0]->bufferIndex() : 0);
    }
    // Sets declaration, streams and indices on the device. False, with nothing set on the device,
    // when the geometry has no stream, no declaration can be had or a pool's buffer is missing.
    bool bind()
    {
        if (declaration == nullptr) {
            declaration = DeclCache::lastFoundFor(streams, streamCount);
            if (declaration == nullptr && DeclCache::findOrCreate(this) == nullptr)
                return false;
        }
        if (!poolsHaveData())
            return false;
        g_d3dDevice->SetVertexDeclaration(declaration->declaration);
        for (std::uint32_t i = 0; i < streamCount; ++i)
            VertexPools::detail::table.bindPresent(*streams[i]);
        if (indexPool != nullptr)
            IndexPools::detail::table.bindPresent(*indexPool);
        return true;
    }
    // DrawIndexedPrimitive or DrawPrimitive with the draw parameters; false, without device
    // call, when there is nothing to draw or a pool's buffer is missing.
    bool draw() const
    {
        if (primitiveCount == 0 || streamCount == 0 || !poolsHaveData())
            return false;
        const D3DPRIMITIVETYPE type = static_cast<D3DPRIMITIVETYPE>(kind + 1);
        if (indexPool != nullptr)
            g_d3dDevice->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount,
                                              indexPool->firstIndex + startIndex, primitiveCount);
        else
            g_d3dDevice->DrawPrimitive(type, static_cast<UINT>(baseVertex), primitiveCount);
        return true;
    }

    // Index-buffer key + 256 x vertex-buffer key.
    std::uint16_t sortKey() const { return SortKey::geometryKey(indexBufferKey, vertexBufferKey); }
    // n / divisor - minus of the kind, at least 0.
    static std::uint32_t primitivesOf(std::uint32_t kind, std::uint32_t elements)
    {
        if (kind >= std::size(primitiveKinds))
            return 0;
        const PrimitiveKindRow& row = primitiveKinds[kind];
        // Divisions by the constants 2 and 3 compile to multiplications.
        const std::uint32_t whole = row.divisor == 3 ? elements / 3 : row.divisor == 2 ? elements / 2 : elements;
        return whole > row.minus ? whole - row.minus : 0;
    }

    std::uint32_t kind;
    IndexPool* indexPool = nullptr;
    std::uint32_t streamCount = 0;
    VertexPool* streams[maxStreams] = {};
    DeclCacheEntry* declaration = nullptr; // null until the first bind after a change of streams
    std::uint32_t startIndex = 0;          // relative to the index pool's first index
    std::uint32_t primitiveCount = 0;
    std::int32_t baseVertex = 0;
    std::uint32_t minIndex = 0;
    std::uint32_t vertexCount = 0;
    std::uint8_t indexBufferKey = 0;
    std::uint8_t vertexBufferKey = 0;
    static_assert(SortKey::indexBuffer.width == 8 && SortKey::vertexBuffer.width == 8, "the buffer keys are bytes");

private:
    // The ERROR line of a stream addStream refuses; false.
    [[gnu::cold]] static bool refuseStream(const VertexPool* pool);
    // Whether every pool's Direct3D buffer exists; bind and draw ask before any device call. The
    // pools are asked one by one only while a buffer of either table misses its Direct3D buffer.
    bool poolsHaveData() const
    {
        if (VertexPools::detail::table.allBuffersPresent() && IndexPools::detail::table.allBuffersPresent())
            return true;
        for (std::uint32_t i = 0; i < streamCount; ++i) {
            if (!streams[i]->hasData())
                return false;
        }
        return indexPool == nullptr || indexPool->hasData();
    }
};
