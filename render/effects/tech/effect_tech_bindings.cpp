// What the render queue reads of a variant's bindings: the bindings by technique and scope, and the
// largest number of elements a drawn object's instance values occupy.

#include "render/effects/tech/effect_tech_uploads.h"

#include <algorithm>

std::uint32_t EffectTech::maxInstanceElements(const EffectBinding* object, std::uint32_t passType) const
{
    if (techOfPassType[passType] == -1)
        return 0;
    std::uint32_t largest = 0;
    for (const Binding& binding : effect_uploads::scopeBindings(*this, passType, FxScopeInstance)) {
        const InstanceSlot* value = effect_uploads::instanceSlotOf(*object, ids[FxScopeInstance][binding.idIndex]);
        if (value && value->data)
            largest = std::max<std::uint32_t>(largest, value->count);
    }
    return largest;
}

std::uint32_t EffectTech::getBindingCount(std::uint32_t technique, std::uint32_t scope) const
{
    return technique < techCount && scope < scopeCount ? bindings[technique][scope].count : 0;
}

void EffectTech::getBinding(Binding& out, std::uint32_t technique, std::uint32_t scope, std::uint32_t i) const
{
    if (i < getBindingCount(technique, scope))
        out = bindings[technique][scope].first[i];
}
