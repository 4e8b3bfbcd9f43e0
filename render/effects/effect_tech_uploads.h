#pragma once

// Pieces the parameter uploads of a compiled variant share: how a value lands in an effect and where
// an instance value of a drawn object lies.

#include "render/effects/effect_binding.h"
#include "render/effects/effect_tech.h"
#include "render/shaders/fx_params.h"

#include <cstdint>
#include <span>

struct FxParamValue;

namespace effect_uploads {

// Floats one element of the parameter occupies when it is uploaded as a float array.
std::uint32_t floatsPerElement(std::uint32_t paramId);

// Sets the parameter's value in the effect: a texture as its Direct3D texture, an external value as
// its float array, any other value by its bytes.
void applyValue(ID3DXEffect& effect, D3DXHANDLE handle, std::uint32_t paramId, const FxParamValue& value);

// The drawn object's instance slot of the parameter; null when its effect does not list the
// parameter (the shader keeps the value it has).
const InstanceSlot* instanceSlotOf(const EffectBinding& binding, std::uint32_t paramId);

// The bindings of one scope of the pass type's technique.
std::span<const EffectTech::Binding> scopeBindings(const EffectTech& tech, std::uint32_t passType,
                                                   std::uint32_t scope);

// The shader constant tables of one pass: vertex, then pixel shader (null where the pass has none).
struct PassTables {
    ID3DXConstantTable* vertex;
    ID3DXConstantTable* pixel;
};

// The tables of the pass begun on the pass type; all null when no pass is begun.
PassTables passTables(const EffectTech& tech, std::uint32_t passType);

// Writes `count` floats into the constant of the parameter in each shader of the pass that uses it.
void setFloatConstants(const PassTables& tables, const EffectTech::Binding& binding, std::uint32_t pass,
                       const float* values, std::uint32_t count);

} // namespace effect_uploads
