#include "render/geometry/decl_cache.h"

#include "d3dapp/framework_globals.h"
#include "render/common/failure_note.h"
#include "render/geometry/geometry.h"

#include <algorithm>
#include <array>

namespace {

// A failed bind is tried again at every draw of its geometries: each failure is written once per
// bucket (the layout of stream 0) and device life.
struct Bucket {
    std::array<DeclCacheEntry, DeclCache::bucketEntries> entries;
    std::uint32_t count;
    FailureNote failures;
};

struct Cache {
    Cache()
    {
        for (Bucket& bucket : buckets) {
            for (DeclCacheEntry& entry : bucket.entries)
                std::fill(std::begin(entry.layouts), std::end(entry.layouts), -1);
        }
    }

    std::array<Bucket, DeclCache::bucketCount> buckets{};
    FailureNote streamlessFailures; // binds of geometries without streams, which have no bucket
} cache;

bool hasLayouts(const DeclCacheEntry& entry, const Geometry& geometry)
{
    return entry.hasLayoutsOf(geometry.streams, geometry.streamCount);
}

// The bucket of the layout of the geometry's stream 0; null, after an ERROR line, when it has no
// stream.
Bucket* bucketOf(const Geometry& geometry)
{
    if (geometry.streamCount == 0) {
        cache.streamlessFailures.write("ERROR", "A geometry without vertex streams has no vertex declaration");
        return nullptr;
    }
    return &cache.buckets[static_cast<std::uint32_t>(geometry.streams[0]->getLayoutHandle())];
}

} // namespace

bool DeclCacheEntry::appendLayout(const VertexLayout& layout)
{
    if (elementCount + layout.elementCount > maxElements)
        return false;
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < layout.elementCount; ++i) {
        const VertexElement& element = layout.elements[i];
        const ElementTypeRow& type = elementTypes[element.type];
        elements[elementCount++] = {static_cast<WORD>(layout.stream), static_cast<WORD>(offset), type.declType,
                                    D3DDECLMETHOD_DEFAULT, vertexUsages[element.usage].declUsage,
                                    static_cast<BYTE>(element.usageIndex)};
        offset += type.bytes;
    }
    return true;
}

namespace DeclCache {

DeclCacheEntry* detail::lastFound = nullptr;

DeclCacheEntry* findOrCreate(Geometry* geometry)
{
    Bucket* bucket = bucketOf(*geometry);
    if (bucket == nullptr)
        return nullptr;
    for (std::uint32_t i = 0; i < bucket->count; ++i) {
        if (hasLayouts(bucket->entries[i], *geometry))
            return geometry->declaration = detail::lastFound = &bucket->entries[i];
    }
    return create(geometry);
}

DeclCacheEntry* create(Geometry* geometry)
{
    Bucket* const found = bucketOf(*geometry);
    if (found == nullptr)
        return nullptr;
    Bucket& bucket = *found;
    DeclCacheEntry entry{};
    std::fill(std::begin(entry.layouts), std::end(entry.layouts), -1);
    for (std::uint32_t i = 0; i < geometry->streamCount; ++i) {
        const VertexPool& stream = *geometry->streams[i];
        if (!entry.appendLayout(*stream.getLayout())) {
            bucket.failures.write("ERROR", "A vertex declaration would hold more than ", DeclCacheEntry::maxElements,
                                  " elements");
            return nullptr;
        }
        entry.layouts[entry.streamCount++] = stream.getLayoutHandle();
    }
    if (bucket.count == bucketEntries) {
        bucket.failures.write("ERROR", "No room for another vertex declaration of layout ", entry.layouts[0]);
        return nullptr;
    }
    entry.elements[entry.elementCount] = D3DDECL_END_ELEMENT;
    // A declaration the device could not create is not kept: the next bind of these layouts tries
    // again, so that a passing failure does not keep them from drawing for the device's life.
    if (g_d3dDevice == nullptr || FAILED(g_d3dDevice->CreateVertexDeclaration(entry.elements, &entry.declaration))) {
        bucket.failures.write("ERROR", "Failed to create a vertex declaration of layout ", entry.layouts[0]);
        return nullptr;
    }
    DeclCacheEntry& slot = bucket.entries[bucket.count++];
    slot = entry;
    return geometry->declaration = detail::lastFound = &slot;
}

void init()
{
    for (Bucket& bucket : cache.buckets)
        bucket.count = 0;
    detail::lastFound = nullptr;
}

void release()
{
    for (Bucket& bucket : cache.buckets) {
        for (std::uint32_t i = 0; i < bucket.count; ++i) {
            DeclCacheEntry& entry = bucket.entries[i];
            if (entry.declaration != nullptr)
                entry.declaration->Release();
            entry.declaration = nullptr;
        }
        bucket.count = 0;
    }
    detail::lastFound = nullptr;
}

} // namespace DeclCache
