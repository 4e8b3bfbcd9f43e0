// The flush's sort of the queued entries.
//
// A least-significant-digit radix sort over the key bytes in which the frame's entries differ.
// The entries of a frame share most of their key bytes (effect indexes and buffer keys are small,
// materials and geometries lie close together in memory), so only a few linear counting passes
// run, where a comparison sort spends most of its time comparing and moving whole entries. The
// keys are read out once; the passes move 16-bit entry numbers only, and nothing is allocated.

#include "render/effects/effect_binding.h"
#include "render/geometry/geometry.h"
#include "render/queue/queue_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace RenderQueue {

namespace {

using EntryNumber = std::uint16_t;
static_assert(capacity - 1 <= std::numeric_limits<EntryNumber>::max());

// The key words of every entry, most significant first: the binding's key above the geometry's
// buffer key, then the material's address, then the geometry's address.
constexpr int keyWords = 3;
std::uint64_t keys[keyWords][capacity];
// The entry numbers in the order of the pass before and of the pass being made.
EntryNumber order[2][capacity];
Entry sorted[capacity];

// Orders `from` stably by one byte of the key word into `to`.
void countingPass(const std::uint64_t* key, unsigned shift, const EntryNumber* from, EntryNumber* to,
                  std::size_t count)
{
    std::array<std::uint32_t, 256> start{};
    for (std::size_t i = 0; i < count; ++i)
        ++start[(key[from[i]] >> shift) & 0xFF];
    std::uint32_t total = 0;
    for (std::uint32_t& bucket : start)
        total += std::exchange(bucket, total);
    for (std::size_t i = 0; i < count; ++i)
        to[start[(key[from[i]] >> shift) & 0xFF]++] = from[i];
}

// The bits in which some entry's key word differs from the first entry's.
std::uint64_t differingBits(const std::uint64_t* key, std::size_t count)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 1; i < count; ++i)
        bits |= key[i] ^ key[0];
    return bits;
}

} // namespace

void sortEntries(Entry* first, Entry* end)
{
    const auto count = static_cast<std::size_t>(end - first);
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = first[i];
        keys[0][i] = std::uint64_t{entry.binding->sortKey} << 16 | entry.geometry->sortKey();
        keys[1][i] = reinterpret_cast<std::uintptr_t>(entry.binding->material);
        keys[2][i] = reinterpret_cast<std::uintptr_t>(entry.geometry);
        order[0][i] = static_cast<EntryNumber>(i);
    }
    int current = 0;
    for (int word = keyWords - 1; word >= 0; --word) {
        const std::uint64_t differing = differingBits(keys[word], count);
        for (unsigned shift = 0; shift < 64; shift += 8) {
            if (((differing >> shift) & 0xFF) == 0)
                continue;
            countingPass(keys[word], shift, order[current], order[1 - current], count);
            current = 1 - current;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        sorted[i] = first[order[current][i]];
    std::copy(sorted, sorted + count, first);
}

} // namespace RenderQueue
