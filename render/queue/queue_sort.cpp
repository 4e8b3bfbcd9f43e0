// The flush's sort of the queued entries.
//
// A least-significant-digit radix sort over the key bits in which the frame's entries differ.
// The entries of a frame share most of their key bits (effect indexes and buffer keys are small,
// materials and geometries lie close together in memory), so a few linear counting passes order
// them, where a comparison sort spends most of its time comparing and moving whole entries. The
// passes move 16-bit entry numbers only, and nothing is allocated per frame. The sort is our own
// because it skips the key bits that no entry differs in, which a library sort does not do.

#include "render/common/sort_key.h"
#include "render/effects/binding/effect_binding.h"
#include "render/geometry/geometry.h"
#include "render/queue/queue_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

namespace RenderQueue {

namespace {

using EntryNumber = std::uint16_t;
static_assert(capacity - 1 <= std::numeric_limits<EntryNumber>::max());

// The key words, most significant first: the draw key (the binding's key above the geometry's),
// then the material's address, then the geometry's address.
constexpr unsigned keyWords = 3;
// A digit has at most 11 bits: 2048 buckets, few enough to count in cache.
constexpr unsigned maxDigitBits = 11;
constexpr unsigned maxPasses = keyWords * ((64 + maxDigitBits - 1) / maxDigitBits);

std::uint64_t keys[keyWords][capacity];
// Each entry's digits, least significant first, and the bucket counts of each digit.
std::uint16_t digits[maxPasses][capacity];
std::uint32_t buckets[maxPasses][1u << maxDigitBits];
// The entry numbers in the order of the pass before and of the pass being made.
EntryNumber order[2][capacity];
Entry sortedEntries[capacity];
EffectTech* sortedBases[capacity];

// The bits of one key word that one pass orders by.
struct Digit {
    unsigned word;
    unsigned shift;
    std::uint32_t mask;
};

// The digits of the passes, least significant first: windows of at most 11 bits laid over the bits
// of each key word in which the entries differ. Bits that every entry shares decide no comparison,
// so a frame whose entries differ in few bits takes few passes.
class Digits {
public:
    explicit Digits(std::size_t count)
    {
        for (unsigned word = keyWords; word-- > 0;) {
            std::uint64_t differing = 0;
            for (std::size_t i = 1; i < count; ++i)
                differing |= keys[word][i] ^ keys[word][0];
            while (differing != 0) {
                const auto shift = static_cast<unsigned>(std::countr_zero(differing));
                const unsigned width = std::min(maxDigitBits, 64 - shift);
                const std::uint32_t mask = (std::uint32_t{1} << width) - 1;
                digits_[count_++] = {word, shift, mask};
                differing &= ~(std::uint64_t{mask} << shift);
            }
        }
    }

    unsigned count() const { return count_; }
    const Digit& operator[](unsigned pass) const { return digits_[pass]; }

private:
    std::array<Digit, maxPasses> digits_{};
    unsigned count_ = 0;
};

// Orders `from` stably by the pass's digit into `to`.
void countingPass(unsigned pass, const EntryNumber* from, EntryNumber* to, std::size_t count, std::size_t bucketCount)
{
    std::uint32_t* const start = buckets[pass];
    std::uint32_t total = 0;
    for (std::size_t b = 0; b < bucketCount; ++b)
        total += std::exchange(start[b], total);
    const std::uint16_t* const digit = digits[pass];
    for (std::size_t i = 0; i < count; ++i)
        to[start[digit[from[i]]]++] = from[i];
}

} // namespace

void readSortKeys(std::size_t position, const Entry& entry)
{
    keys[0][position] = SortKey::drawKey(entry.binding->sortKey, entry.geometry->sortKey());
    keys[1][position] = reinterpret_cast<std::uintptr_t>(entry.binding->material);
    keys[2][position] = reinterpret_cast<std::uintptr_t>(entry.geometry);
}

void sortEntries(Entry* entries, EffectTech** bases, std::size_t count)
{
    const Digits passes(count);
    // Every digit of every entry and every pass's bucket counts, a pass at a time.
    for (unsigned pass = 0; pass < passes.count(); ++pass) {
        const Digit& digit = passes[pass];
        std::uint32_t* const counts = buckets[pass];
        std::fill_n(counts, digit.mask + 1, 0u);
        const std::uint64_t* const key = keys[digit.word];
        std::uint16_t* const values = digits[pass];
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = static_cast<std::uint16_t>((key[i] >> digit.shift) & digit.mask);
            values[i] = value;
            ++counts[value];
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        order[0][i] = static_cast<EntryNumber>(i);
    unsigned current = 0;
    for (unsigned pass = 0; pass < passes.count(); ++pass, current = 1 - current)
        countingPass(pass, order[current], order[1 - current], count, passes[pass].mask + 1);
    for (std::size_t i = 0; i < count; ++i) {
        sortedEntries[i] = entries[order[current][i]];
        sortedBases[i] = bases[order[current][i]];
    }
    std::copy(sortedEntries, sortedEntries + count, entries);
    std::copy(sortedBases, sortedBases + count, bases);
}

} // namespace RenderQueue
