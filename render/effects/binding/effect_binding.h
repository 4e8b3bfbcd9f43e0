#pragma once

// Ties one drawable object to a variant of its material's effect: the variant its material's flag
// settings select (changed per flag afterwards), the render queue's sort key, and up to four
// instance-scope values uploaded for each draw.

#include "render/shaders/fx_param_list.h"
#include "render/shaders/fx_param_value.h"

#include <cstdint>

struct Material;

struct InstanceSlot {
    float* data;
    std::uint16_t count; // elements of the parameter's type at data
};

class EffectBinding {
public:
    static constexpr std::uint32_t maxInstanceSlots = 4;

    // No material, variant 0, every instance slot empty.
    EffectBinding();

    // Binds the material and selects the variant of its flag settings.
    void init(Material* m);
    // Moves to the variant with that code in the flag's dimension; false when the effect has no
    // dimension for the flag or the dimension no value of that code (-1: "not_used").
    bool setFlag(std::uint32_t flag, std::int16_t code);
    // The code of the variant's value in the flag's dimension; -1 for "not_used" and for a flag that is
    // no dimension of the effect.
    std::int16_t getFlag(std::uint32_t flag) const;
    void updateSortKey();

    // Instance values. `set` points a slot at the caller's values, `get` reads where a slot points,
    // `copy` stores one value in the binding. Each does nothing when the effect does not list the
    // parameter.
    // setInstance_<name> and getInstance_<name> for every parameter of instance scope,
    // copyInstance_<name> for those the parameter list gives a copy.
#define EFFECT_BINDING_INSTANCE_ACCESSORS(name, scope, type, setter, copy)                                             \
    FX_PARAM_IF_INSTANCE_##scope(void setInstance_##name(float* data, std::uint16_t count);                           \
                                 void getInstance_##name(float** out) const;)                                          \
    FX_PARAM_IF_##copy(void copyInstance_##name(FxParamArgument::copy::Type values);)
    FX_PARAM_LIST(EFFECT_BINDING_INSTANCE_ACCESSORS)
#undef EFFECT_BINDING_INSTANCE_ACCESSORS

    Material* material = nullptr;
    std::int32_t variant = 0;
    InstanceSlot instanceSlots[maxInstanceSlots];
    std::uint32_t sortKey = 0;
    FxParamValue instanceValues[maxInstanceSlots];

private:
    // The effect's instance slot of the parameter, -1 when the effect does not list it.
    std::int32_t slotOf(std::uint32_t paramId) const;
    void setInstance(std::uint32_t paramId, float* data, std::uint16_t count);
    void getInstance(std::uint32_t paramId, float** out) const;
    void copyInstance(std::uint32_t paramId, const float* values, std::uint32_t floatCount);
    // The position of the value with that code in dimension d, -1 when the dimension offers none.
    std::int32_t positionOf(std::int32_t d, std::int16_t code) const;
};
