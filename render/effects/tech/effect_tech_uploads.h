#pragma once

// Pieces the parameter uploads of a compiled variant share: how a value lands in an effect and where
// an instance value of a drawn object lies.

#include "d3dapp/framework_globals.h"
#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"
#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"
#include "render/shaders/fx_params.h"

#include <cstdint>
#include <span>

struct FxParamValue;

namespace effect_uploads {

// The small pieces below run for every drawn object, so they are inline.

// Floats one element of the parameter occupies when it is uploaded as a float array.
inline std::uint32_t floatsPerElement(std::uint32_t paramId)
{
    return FxParams::typeDesc(FxParams::desc(paramId)->type).floats;
}

// Sets the parameter's value in the effect: a texture as its Direct3D texture, an external value as
// its float array, any other value by its bytes.
void applyValue(ID3DXEffect& effect, D3DXHANDLE handle, std::uint32_t paramId, const FxParamValue& value);

// The drawn object's instance slot of the parameter; null when its effect does not list the
// parameter (the shader keeps the value it has).
inline const InstanceSlot* instanceSlotOf(const EffectBinding& binding, std::uint32_t paramId)
{
    const std::int32_t slot = binding.material->effect->paramSlot[FxScopeInstance][paramId];
    return slot >= 0 ? &binding.instanceSlots[slot] : nullptr;
}

// The bindings of one scope of the pass type's technique.
inline std::span<const EffectTech::Binding> scopeBindings(const EffectTech& tech, std::uint32_t passType,
                                                          std::uint32_t scope)
{
    const EffectTech::BindingGroup& group = tech.bindings[tech.techOfPassType[passType]][scope];
    return {group.first, group.count};
}

// The shader constant tables of one pass: vertex, then pixel shader (null where the pass has none).
struct PassTables {
    ID3DXConstantTable* vertex;
    ID3DXConstantTable* pixel;
};

// The tables of the pass begun on the pass type; all null when no pass is begun.
inline PassTables passTables(const EffectTech& tech, std::uint32_t passType)
{
    if (tech.curPass < 0 || std::uint32_t(tech.curPass) >= EffectTech::maxPasses)
        return {nullptr, nullptr};
    ID3DXConstantTable* const* tables = EffectSlots::at(tech.slot).constTables[passType][tech.curPass];
    return {tables[0], tables[1]};
}

// Writes `count` floats into the constant of the parameter in each shader of the pass that uses it.
inline void setFloatConstants(const PassTables& tables, const EffectTech::Binding& binding, std::uint32_t pass,
                              const float* values, std::uint32_t count)
{
    if (tables.vertex && binding.vsConst[pass])
        tables.vertex->SetFloatArray(g_d3dDevice, binding.vsConst[pass], values, count);
    if (tables.pixel && binding.psConst[pass])
        tables.pixel->SetFloatArray(g_d3dDevice, binding.psConst[pass], values, count);
}

} // namespace effect_uploads
