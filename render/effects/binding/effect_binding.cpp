/*
 * Picks the effect variant that an object is drawn with and records where its per-instance values
 * lie. A flag is mapped to a dimension of the effect and its code to a position there; the full
 * set of positions is then looked up as a variant handle. init does this for all the material's
 * settings, setFlag for a single change, and both then rebuild the sort key. Everything except the
 * constructor goes through the material, so init must come first.
 */
#include "render/effects/binding/effect_binding.h"

#include "render/common/sort_key.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"

#include <cstring>

EffectBinding::EffectBinding()
{
    for (InstanceSlot& slot : instanceSlots)
        slot = {nullptr, 0};
}

// Code -1 has its own stored position, and codes from 0 index the table directly; other codes give
// -1. d must be a valid dimension, as the callers check beforehand.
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
    // Starts from the values decodeVariant gives for handle -1. Settings that the effect has no
    // dimension or value for leave these in place, and if a flag is listed twice, the later usable
    // setting wins.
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
    // Already at that value, so the search and the key update are skipped. A negative handle must
    // not index the variants, hence the test first.
    if (variant >= 0 && effect.variants[variant].values[d] == std::uint32_t(position))
        return true;
    Effect::VariantDesc desc;
    // Decoding the current variant carries the other dimensions over unchanged.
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
    return std::int16_t(effect.dims[d].values[desc.values[d]].code);
}

// Must follow every change of variant or material. Effect index 3 with variant 5 gives 0x03050000.
// Only the low byte of each counts, so variant 261 sorts like variant 5.
void EffectBinding::updateSortKey()
{
    sortKey = SortKey::bindingKey(std::uint32_t(material->effect->index), variant);
}

std::int32_t EffectBinding::slotOf(std::uint32_t paramId) const
{
    return material->effect->paramSlot[FxScopeInstance][paramId];
}

// Keeps the pointer, not the values, so the caller's array must stay alive and in place for as
// long as the slot is read.
void EffectBinding::setInstance(std::uint32_t paramId, float* data, std::uint16_t count)
{
    const std::int32_t slot = slotOf(paramId);
    if (slot >= 0)
        instanceSlots[slot] = {data, count};
}

// Leaves *out untouched when the effect does not list the parameter, so callers should initialise
// it.
void EffectBinding::getInstance(std::uint32_t paramId, float** out) const
{
    const std::int32_t slot = slotOf(paramId);
    if (slot >= 0)
        *out = instanceSlots[slot].data;
}

// The caller's values may go away afterwards, as the slot now points at the binding's own storage.
// The slot's count is in elements, not floats: a four-float value copies 16 bytes and records 1.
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

// Each instance parameter's operations name its id; they are generated from the parameter list.
#define EFFECT_BINDING_SET_GET(name)                                                                                   \
    void EffectBinding::setInstance_##name(float* data, std::uint16_t count)                                           \
    {                                                                                                                  \
        setInstance(FxParams::name, data, count);                                                                      \
    }                                                                                                                  \
    void EffectBinding::getInstance_##name(float** out) const { getInstance(FxParams::name, out); }
#define EFFECT_BINDING_COPY(name, copy)                                                                                \
    void EffectBinding::copyInstance_##name(FxParamArgument::copy::Type values)                                        \
    {                                                                                                                  \
        copyInstance(FxParams::name, values, FxParamArgument::copy::floats);                                           \
    }
// Expands to nothing for parameters outside instance scope, and adds the copy function only where
// the list names a copy type.
#define EFFECT_BINDING_INSTANCE_ACCESSORS(name, scope, type, setter, copy)                                             \
    FX_PARAM_IF_INSTANCE_##scope(EFFECT_BINDING_SET_GET(name)) FX_PARAM_IF_##copy(EFFECT_BINDING_COPY(name, copy))
FX_PARAM_LIST(EFFECT_BINDING_INSTANCE_ACCESSORS)
#undef EFFECT_BINDING_INSTANCE_ACCESSORS
#undef EFFECT_BINDING_COPY
#undef EFFECT_BINDING_SET_GET
