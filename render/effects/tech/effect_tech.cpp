// A compiled variant's life: its entry of the effect slot table and its techniques' bindings, from
// init to release, and the slot entries its other members reach its D3DX objects through.

#include "render/effects/tech/effect_tech.h"

#include "render/effects/tech/effect_slots.h"

#include <algorithm>

EffectTech::EffectTech()
{
    release();
}

bool EffectTech::init(const char* effectName)
{
    slot = EffectSlots::take(this);
    if (slot < 0)
        return false;
    name = effectName;
    return true;
}

void EffectTech::release()
{
    // Each technique's bindings are one block, held by its first scope's group.
    for (std::uint32_t t = 0; t < techCount; ++t)
        delete[] bindings[t][0].first;
    if (slot >= 0) {
        // The table stays dense: its last entry moves into the freed one, and its owner follows.
        if (EffectTech* moved = EffectSlots::free(slot))
            moved->slot = slot;
    }
    name.clear();
    techCount = 0;
    std::fill(std::begin(techOfPassType), std::end(techOfPassType), -1);
    std::fill(std::begin(passCount), std::end(passCount), 0u);
    slot = -1;
    std::fill(std::begin(idCount), std::end(idCount), 0u);
    for (auto& technique : bindings)
        std::fill(std::begin(technique), std::end(technique), BindingGroup{0, nullptr});
    curPassType = PassType::none;
    curPass = -1;
    compiled = false;
    failures.forget();
}

ID3DXEffect* EffectTech::effectOf(std::uint32_t passType) const
{
    return EffectSlots::at(slot).effect[passType];
}

D3DXHANDLE EffectTech::techniqueOf(std::uint32_t passType) const
{
    return EffectSlots::at(slot).technique[passType];
}
