#pragma once

// Direct3D vertex declarations built from the engine layouts of a geometry's streams, cached so
// that geometries with the same combination of layouts share one declaration: 64 buckets (one
// per layout handle of stream 0) of 32 entries. Entries live until `DeclCache::release`.

#include "platform/d3d9/d3d9.h"
#include "render/geometry/vertex_layout.h"
#include "render/geometry/vertex_pools.h"

#include <cstdint>

class Geometry;

struct DeclCacheEntry {
    static constexpr std::uint32_t maxElements = 16;
    static constexpr std::uint32_t maxStreams = 4;

    IDirect3DVertexDeclaration9* declaration; // one reference
    std::uint32_t elementCount;               // without the end entry
    D3DVERTEXELEMENT9 elements[maxElements + 1];
    std::uint32_t streamCount;
    std::int32_t layouts[maxStreams]; // -1 for streams the entry does not have

    // Appends one stream's elements; false when they would pass 16 elements.
    bool appendLayout(const VertexLayout& layout);
    // Whether the entry was built for streams of these pools' layouts, in this order.
    bool hasLayoutsOf(const VertexPool* const* streams, std::uint32_t count) const
    {
        if (streamCount != count)
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (layouts[i] != streams[i]->getLayoutHandle())
                return false;
        }
        return true;
    }
};

namespace DeclCache {

inline constexpr std::uint32_t bucketCount = 64;
inline constexpr std::uint32_t bucketEntries = 32;

// The entry for the geometry's stream layouts, found or built, stored in the geometry; null,
// after an ERROR line, when the geometry has no stream or no entry can be built.
DeclCacheEntry* findOrCreate(Geometry* geometry);
namespace detail {
// The entry found or built last; null when the cache is empty.
extern DeclCacheEntry* lastFound;
} // namespace detail

// The entry found or built last when it was built for streams of these pools' layouts, else
// null. Geometries come in runs of the same layouts: binding one tries this first, inline.
// Entries are unique per combination of layouts, so it is the entry a search would find.
inline DeclCacheEntry* lastFoundFor(const VertexPool* const* streams, std::uint32_t count)
{
    DeclCacheEntry* last = detail::lastFound;
    return last != nullptr && last->hasLayoutsOf(streams, count) ? last : nullptr;
}

// A new entry for the geometry, stored in it; null after an ERROR line when the geometry has no
// stream, the entry would hold more than 16 elements, its bucket is full or the device cannot
// create its declaration. Nothing is cached then: the next bind of the geometry tries again, and
// the line is written once per bucket (once for geometries without streams) and device life.
DeclCacheEntry* create(Geometry* geometry);

void init();
// Releases every declaration and empties the cache.
void release();

} // namespace DeclCache
