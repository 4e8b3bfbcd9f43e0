/*
 * Keeps the effect variant a material's flags select and the places its instance parameters are
 * read from. A flag change decodes the current variant into one position per dimension, replaces
 * one of them, looks the result up as a variant and renews the sort key. Parameter ids go through
 * the effect's slot table, and ids without a slot are ignored. Flags and parameters reach the
 * effect through the material, so init has to come first.
 */
#include "render/effects/effect_binding.h"

#include "render/common/sort_key.h"
#include "render/effects/effect.h"
#include "render/effects/material.h"

#include <cstring>

EffectBinding::EffectBinding()
{
    for (InstanceSlot& slot : instanceSlots)
        slot = {nullptr, 0};
}

// Translates a flag's code into an index into the dimension's values. Code -1 stands for a flag
// not in use and has a position of its own; a result of -1 means the code has none.
std::int32_t EffectBinding::positionOf(std::int32_t d, std::int16_t code) const
{
    const Effect::Dim& dim = material->effect->dims[d];
    if (code == -1)
        return dim.notUsedPosition;
    if (code >= 0 && code < std::int16_t(std::size(dim.valueByCode)))
        return dim.valueByCode[code];
    return -1;
}

void EffectBinding::init(Material* m)
{
    material = m;
    const Effect& effect = *m->effect;
    Effect::VariantDesc desc;
    // Supplies the positions of the dimensions that no setting below replaces. If two settings
    // name the same flag, the later usable one wins.
    effect.decodeVariant(-1, desc);
    for (std::uint32_t i = 0; i < m->flagSettingCount; ++i) {
        const MaterialFlagSetting& setting = m->flagSettings[i];
        const std::int32_t d = setting.flag < FxFlags::count ? effect.flagToDim[setting.flag] : -1;
        if (d < 0)
            continue;
        const std::int32_t position = positionOf(d, setting.code);
        if (position >= 0)
            desc.values[d] = std::uint32_t(position);
    }
    variant = effect.findVariant(desc);
    updateSortKey();
}

bool EffectBinding::setFlag(std::uint32_t flag, std::int16_t code)
{
    const Effect& effect = *material->effect;
    const std::int32_t d = flag < FxFlags::count ? effect.flagToDim[flag] : -1;
    if (d < 0)
        return false;
    const std::int32_t position = positionOf(d, code);
    if (position < 0)
        return false;
    // Skips the search when nothing changes. The sign test must come first, as variant is used as
    // an index.
    if (variant >= 0 && effect.variants[variant].values[d] == std::uint32_t(position))
        return true;
    Effect::VariantDesc desc;
    effect.decodeVariant(variant, desc);
    desc.values[d] = std::uint32_t(position);
    variant = effect.findVariant(desc);
    updateSortKey();
    return true;
}

std::int16_t EffectBinding::getFlag(std::uint32_t flag) const
{
    const Effect& effect = *material->effect;
    const std::int32_t d = flag < FxFlags::count ? effect.flagToDim[flag] : -1;
    if (d < 0)
        return -1;
    Effect::VariantDesc desc;
    effect.decodeVariant(variant, desc);
    // The reverse of positionOf: the decoded position indexes the dimension's values, which hold
    // the code.
    return std::int16_t(effect.dims[d].values[desc.values[d]].code);
}

void EffectBinding::updateSortKey()
{
    // Derived from variant, so each change of variant must be followed by this call.
    sortKey = SortKey::bindingKey(std::uint32_t(material->effect->index), variant);
}

// The id indexes the table unchecked and must be within it; a negative slot means the effect has
// no such instance parameter.
std::int32_t EffectBinding::slotOf(std::uint32_t paramId) const
{
    return material->effect->paramSlot[FxScopeInstance][paramId];
}

// Stores the pointer, not the values: the data must outlive its use through the slot.
void EffectBinding::setInstance(std::uint32_t paramId, float* data, std::uint16_t count)
{
    const std::int32_t slot = slotOf(paramId);
    if (slot >= 0)
        instanceSlots[slot] = {data, count};
}

// Without a slot, out is left untouched, so the caller should set it beforehand.
void EffectBinding::getInstance(std::uint32_t paramId, float** out) const
{
    const std::int32_t slot = slotOf(paramId);
    if (slot >= 0)
        *out = instanceSlots[slot].data;
}

// Copies into the binding's own storage, so the caller's values may go away afterwards. floatCount
// is not checked and must fit the slot's value.
void EffectBinding::copyInstance(std::uint32_t paramId, const float* values, std::uint32_t floatCount)
{
    const std::int32_t slot = slotOf(paramId);
    if (slot < 0)
        return;
    FxParamValue& value = instanceValues[slot];
    std::memcpy(value.data, values, floatCount * sizeof(float));
    value.external = false;
    instanceSlots[slot] = {value.floats(), 1};
}

// Each instance parameter's operations name its id once.
#define INSTANCE_SET_GET(name, id)                                                                                    \
    void EffectBinding::setInstance_##name(float* data, std::uint16_t count) { setInstance(id, data, count); }        \
    void EffectBinding::getInstance_##name(float** out) const { getInstance(id, out); }
// The last argument counts floats, not bytes: 16 for mWorld copies 64 bytes, which the slot then
// lists as one element.
#define INSTANCE_COPY(name, id, floats)                                                                               \
    void EffectBinding::copyInstance_##name(const float* values) { copyInstance(id, values, floats); }

// A parameter in both lists must have the same id in each, or its copy and its get would use
// different slots.
INSTANCE_SET_GET(mWorld, 0)
INSTANCE_SET_GET(mLightInfo, 10)
INSTANCE_SET_GET(vTexTr, 25)
INSTANCE_SET_GET(vInstData, 27)
INSTANCE_SET_GET(vSepia, 36)
INSTANCE_SET_GET(vInstData1, 37)
INSTANCE_SET_GET(fAlphaFactor, 51)
INSTANCE_COPY(mWorld, 0, 16)
INSTANCE_COPY(vInstData, 27, 4)
INSTANCE_COPY(vSepia, 36, 4)
INSTANCE_COPY(vInstData1, 37, 4)
