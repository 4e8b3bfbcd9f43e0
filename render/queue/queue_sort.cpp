// The flush's sort of the queued entries.

#include "render/effects/effect_binding.h"
#include "render/geometry/geometry.h"
#include "render/queue/queue_state.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace RenderQueue {

namespace {

// An entry with its sort keys read out, so that sorting compares numbers instead of following
// pointers: entries of one effect variant together, then of the same buffers, then of the same
// material, then of the same geometry.
struct SortRecord {
    std::uint64_t bindingAndBuffers; // the binding's key above the geometry's buffer key
    std::uintptr_t material;
    std::uintptr_t geometry;
    Entry entry;

    bool operator<(const SortRecord& other) const
    {
        return std::tie(bindingAndBuffers, material, geometry) <
               std::tie(other.bindingAndBuffers, other.material, other.geometry);
    }
};

// Room for a full queue, kept between flushes: nothing is allocated per frame.
SortRecord sortRecords[capacity];

} // namespace

void sortEntries(Entry* first, Entry* end)
{
    const auto count = static_cast<std::size_t>(end - first);
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = first[i];
        sortRecords[i] = {std::uint64_t{entry.binding->sortKey} << 16 | entry.geometry->sortKey(),
                          reinterpret_cast<std::uintptr_t>(entry.binding->material),
                          reinterpret_cast<std::uintptr_t>(entry.geometry), entry};
    }
    std::sort(sortRecords, sortRecords + count);
    for (std::size_t i = 0; i < count; ++i)
        first[i] = sortRecords[i].entry;
}

} // namespace RenderQueue
