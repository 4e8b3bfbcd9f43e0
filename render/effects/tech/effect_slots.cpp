/*
 * Keeps the entries in use packed at the front of a fixed array, with a count marking where they
 * end. take fills the entry at the count, and free closes the gap with the last entry, so an index
 * stays valid only while its owner follows such moves. Device loss and reset walk the same front
 * part.
 */
#include "render/effects/tech/effect_slots.h"

namespace EffectSlots {

namespace {

EffectSlot table[capacity];
std::uint32_t used = 0;

template <class Call>
void forEachEffect(Call call)
{
    for (std::uint32_t i = 0; i < used; ++i) {
        for (ID3DXEffect* effect : table[i].effect) {
            if (effect)
                call(*effect);
        }
    }
}

} // namespace

std::int32_t take(EffectTech* owner)
{
    if (used == capacity)
        return -1;
    // Clears what an earlier free may have left here, since a moved entry's old place is not
    // wiped.
    table[used] = EffectSlot{};
    table[used].owner = owner;
    return std::int32_t(used++);
}

EffectTech* free(std::int32_t index)
{
    // The index must be of an entry in use; it is not checked.
    EffectSlot& slot = table[index];
    for (ID3DXEffect* effect : slot.effect) {
        if (effect)
            effect->Release();
    }
    for (auto& pass : slot.constTables) {
        for (auto& shaders : pass) {
            for (ID3DXConstantTable* constants : shaders) {
                if (constants)
                    constants->Release();
            }
        }
    }
    const std::uint32_t last = --used;
    if (std::uint32_t(index) == last)
        return nullptr;
    // The copied pointers carry their references along, so nothing is added or released. Freeing
    // index 5 of 8 moves entry 7 there, and its owner must then change its index to 5.
    slot = table[last];
    return slot.owner;
}

// The reference names a place in the table, not an owner: after a free it may show another
// variant's entry.
EffectSlot& at(std::int32_t index)
{
    return table[index];
}

std::uint32_t count()
{
    return used;
}

void onLostDeviceAll()
{
    forEachEffect([](ID3DXEffect& effect) { effect.OnLostDevice(); });
}

void onResetDeviceAll()
{
    forEachEffect([](ID3DXEffect& effect) { effect.OnResetDevice(); });
}

} // namespace EffectSlots
