// How many instances one draw may take: per effect, its "+INSTANCING" companion and, per variant
// and pass type, the smallest instance array of the companion's technique; per group, that divided
// by the array elements one instance of the group's binding occupies.

#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/queue/queue_state.h"
#include "render/shaders/fx_params.h"

#include <algorithm>
#include <cstdio>

namespace RenderQueue {

namespace {

constexpr std::int8_t mostInstances = 127;

void setLimits(InstancingInfo& info, std::int32_t v, std::int8_t limit)
{
    std::fill_n(info.maxInstances[v], PassType::count, limit);
}

// The limits of variant v from the techniques the companion has for it (none: 0).
void readLimits(const Effect& companion, std::int32_t v, InstancingInfo& info)
{
    const EffectTech& tech = companion.techs[v];
    for (std::uint32_t t = 0; t < PassType::count; ++t) {
        const std::int32_t technique = tech.techOfPassType[t];
        if (technique == -1) {
            info.maxInstances[v][t] = 0;
            continue;
        }
        std::int32_t limit = mostInstances;
        const std::uint32_t count = tech.getBindingCount(std::uint32_t(technique), FxScopeInstance);
        for (std::uint32_t i = 0; i < count; ++i) {
            EffectTech::Binding binding{};
            tech.getBinding(binding, std::uint32_t(technique), FxScopeInstance, i);
            limit = std::min<std::int32_t>(limit, binding.elements);
        }
        info.maxInstances[v][t] = static_cast<std::int8_t>(limit);
    }
}

// After a reload of the companion its instance arrays may have other sizes: the limits of the
// variants it already has are read again, the others computed when first needed.
void refreshAfterReload(InstancingInfo& info)
{
    const Effect* companion = info.instancingEffect;
    if (companion == nullptr || info.generation == companion->generation)
        return;
    info.generation = companion->generation;
    for (std::int32_t v = 0; v < std::int32_t(Effect::maxVariants); ++v) {
        if (!companion->isLoaded())
            setLimits(info, v, 0);
        else if (v < companion->variantCount)
            readLimits(*companion, v, info);
        else
            setLimits(info, v, -1);
    }
}

// Finds the companion "<name>+INSTANCING" of the effect; without one nothing of the effect is
// batched.
bool findCompanion(const Effect& effect, InstancingInfo& info)
{
    char name[Effect::maxNameLength + 1 + sizeof "+INSTANCING"];
    std::snprintf(name, sizeof name, "%s+%s", effect.name.c_str(), "INSTANCING");
    info.instancingEffect = Effect::getEffect(name);
    if (info.instancingEffect == nullptr) {
        for (std::int32_t v = 0; v < std::int32_t(Effect::maxVariants); ++v)
            setLimits(info, v, 0);
        return false;
    }
    info.generation = info.instancingEffect->generation;
    return true;
}

} // namespace

void computeInstancingLimits(Effect* base, std::int32_t v, InstancingInfo* info)
{
    Effect* companion = info->instancingEffect;
    // Variant v of the companion must come out as its variant v, so that both share indexes.
    if (companion == nullptr || companion->variantCount != v || v >= base->variantCount) {
        setLimits(*info, v, 0);
        return;
    }
    const EffectTech& baseTech = base->techs[v];
    bool instanced = false;
    for (std::uint32_t t = 0; t < PassType::count && !instanced; ++t)
        instanced = baseTech.techOfPassType[t] != -1 && baseTech.getAnnotationBool("instanced", t);
    std::int32_t handle = ~std::int32_t(base->variants[v].linear);
    if (!companion->compileTech(handle, instanced) || handle != v) {
        setLimits(*info, v, 0);
        return;
    }
    readLimits(*companion, v, *info);
}

std::int32_t batchLimit(const Entry& first, const EffectTech& base, std::uint32_t passType)
{
    Effect* effect = first.binding->material->effect;
    InstancingInfo& info = state.instancing[effect->index];
    const std::int32_t v = first.binding->variant;
    refreshAfterReload(info);
    if (info.maxInstances[v][passType] < 0) {
        if (info.instancingEffect != nullptr || findCompanion(*effect, info)) {
            for (std::int32_t next = info.instancingEffect->variantCount; next <= v; ++next)
                computeInstancingLimits(effect, next, &info);
        }
    }
    const std::int32_t m = info.maxInstances[v][passType];
    const std::uint32_t k = base.maxInstanceElements(first.binding, passType);
    return k != 0 && m > 0 ? m / std::int32_t(k) : 0;
}

} // namespace RenderQueue
