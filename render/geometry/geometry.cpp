/*
 * Copies and empties geometries while keeping the reference counts of their pools balanced.
 * Assignment references the other's pools, clears its own and then copies the fields; clear drops
 * the index pool and leaves the rest to releaseStreams, which also refreshes the sort keys.
 */
#include "render/geometry/geometry.h"

#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "render/geometry/decl_cache.h"

#include <algorithm>
#include <iterator>

// Delegating first nulls every pool member, so the clear inside the assignment finds nothing to
// release.
Geometry::Geometry(const Geometry& other) : Geometry(other.kind)
{
    *this = other;
}

Geometry& Geometry::operator=(const Geometry& other)
{
    if (&other == this)
        return *this;
    // The other's pools may be held only through this geometry: take their references first.
    if (other.indexPool != nullptr)
        ++other.indexPool->referenceCount;
    for (std::uint32_t i = 0; i < other.streamCount; ++i)
        ++other.streams[i]->referenceCount;
    clear();
    kind = other.kind;
    indexPool = other.indexPool;
    streamCount = other.streamCount;
    std::copy(std::begin(other.streams), std::end(other.streams), std::begin(streams));
    // Copied without a reference: the declaration cache owns the entry, and equal streams have
    // equal layouts.
    declaration = other.declaration;
    startIndex = other.startIndex;
    primitiveCount = other.primitiveCount;
    baseVertex = other.baseVertex;
    minIndex = other.minIndex;
    vertexCount = other.vertexCount;
    indexBufferKey = other.indexBufferKey;
    vertexBufferKey = other.vertexBufferKey;
    return *this;
}

bool Geometry::refuseStream(const VertexPool* pool)
{
    QEL::logLine("ERROR", "Refused a vertex stream: ", pool == nullptr ? "no pool" : "a geometry has 4 streams");
    return false;
}

void Geometry::releaseStreams()
{
    for (std::uint32_t i = 0; i < streamCount; ++i)
        VertexPools::releasePool(streams[i]);
    std::fill(std::begin(streams), std::end(streams), nullptr);
    streamCount = 0;
    declaration = nullptr;
    baseVertex = 0;
    vertexCount = 0;
    // With an index pool the count derives from its indices, so it outlives the streams.
    if (indexPool == nullptr)
        primitiveCount = 0;
    updateSortKeys();
}

void Geometry::clear()
{
    if (indexPool != nullptr)
        IndexPools::releasePool(indexPool);
    // Must be null before releaseStreams, which would otherwise compute the index buffer key from
    // a released pool.
    indexPool = nullptr;
    startIndex = 0;
    minIndex = 0;
    primitiveCount = 0;
    releaseStreams();
}
