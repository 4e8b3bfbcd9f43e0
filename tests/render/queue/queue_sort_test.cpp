// The flush's sort against a plain comparison sort of the same keys, over entries whose keys differ
// in few or in many bytes.

#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/geometry/geometry.h"
#include "render/queue/queue_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <tuple>
#include <vector>

namespace {

using RenderQueue::Entry;

struct Spread {
    const char* name;
    int entries;
    std::uint32_t bindingKeyMask; // the sort-key bits that vary between bindings
    int materials;
    int geometries;
    bool geometryKeysVary;
};

// The keys in the order the sort must give: binding key, geometry key, material, geometry.
auto keysOf(const Entry& entry)
{
    return std::tuple(entry.binding->sortKey, entry.geometry->sortKey(),
                      reinterpret_cast<std::uintptr_t>(entry.binding->material),
                      reinterpret_cast<std::uintptr_t>(entry.geometry));
}

class QueueSort : public ::testing::TestWithParam<Spread> {
protected:
    // Entries of the spread in a random order; materials and geometries live in two separate
    // allocations each, so that their addresses differ in high bytes as well as low ones.
    std::vector<Entry> randomEntries(const Spread& spread)
    {
        std::mt19937 random(7);
        for (int i = 0; i < spread.materials; ++i)
            materials_[i % 2].emplace_back();
        for (int i = 0; i < spread.geometries; ++i) {
            Geometry& geometry = geometries_[i % 2].emplace_back(3);
            if (spread.geometryKeysVary) {
                geometry.indexBufferKey = static_cast<std::uint8_t>(random());
                geometry.vertexBufferKey = static_cast<std::uint8_t>(random() % 3);
            }
        }
        std::vector<Entry> entries;
        for (int i = 0; i < spread.entries; ++i) {
            EffectBinding& binding = bindings_.emplace_back();
            binding.sortKey = (random() & spread.bindingKeyMask) | 0x01000000;
            const auto m = random() % unsigned(spread.materials);
            binding.material = &materials_[m % 2][m / 2];
            const auto g = random() % unsigned(spread.geometries);
            entries.push_back({&geometries_[g % 2][g / 2], &binding});
        }
        return entries;
    }

    std::deque<Material> materials_[2];
    std::deque<Geometry> geometries_[2];
    std::deque<EffectBinding> bindings_;
};

TEST_P(QueueSort, GivesTheOrderOfTheKeys)
{
    std::vector<Entry> entries = randomEntries(GetParam());
    std::vector<Entry> expected = entries;
    std::sort(expected.begin(), expected.end(),
              [](const Entry& a, const Entry& b) { return keysOf(a) < keysOf(b); });

    // Each entry's base technique stands for its binding here: it must move with its entry.
    std::vector<EffectTech*> bases;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        RenderQueue::readSortKeys(i, entries[i]);
        bases.push_back(reinterpret_cast<EffectTech*>(entries[i].binding));
    }
    RenderQueue::sortEntries(entries.data(), bases.data(), entries.size());

    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(keysOf(entries[i]), keysOf(expected[i])) << "entry " << i;
        ASSERT_EQ(bases[i], reinterpret_cast<EffectTech*>(entries[i].binding)) << "entry " << i;
    }
    // The same entries, each once.
    const auto byAddress = [](const Entry& a, const Entry& b) { return a.binding < b.binding; };
    std::sort(entries.begin(), entries.end(), byAddress);
    std::sort(expected.begin(), expected.end(), byAddress);
    for (std::size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(entries[i].binding, expected[i].binding) << "entry " << i;
}

const Spread spreads[] = {
    {"OneEntry", 1, 0xFFFF0000, 1, 1, false},
    {"OnlyGeometriesDiffer", 300, 0, 1, 40, false},
    {"OnlyMaterialsDiffer", 300, 0, 40, 1, false},
    {"AFrameOfFewEffects", 4096, 0x0F000000, 64, 32, false},
    {"EveryKeyByteDiffers", 8192, 0xFFFFFFFF, 200, 200, true},
};

INSTANTIATE_TEST_SUITE_P(RenderQueue, QueueSort, ::testing::ValuesIn(spreads),
                         [](const ::testing::TestParamInfo<Spread>& info) { return info.param.name; });

} // namespace
