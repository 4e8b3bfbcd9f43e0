#pragma once

// Ties one drawable object to a variant of its material's effect: the variant its material's flag
// settings select (changed per flag afterwards), the render queue's sort key, and up to four
// instance-scope values uploaded for each draw.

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
    void setInstance_mWorld(float* data, std::uint16_t count);
    void setInstance_mLightInfo(float* data, std::uint16_t count);
    void setInstance_vTexTr(float* data, std::uint16_t count);
    void setInstance_vInstData(float* data, std::uint16_t count);
    void setInstance_vSepia(float* data, std::uint16_t count);
    void setInstance_vInstData1(float* data, std::uint16_t count);
    void setInstance_fAlphaFactor(float* data, std::uint16_t count);
    void getInstance_mWorld(float** out) const;
    void getInstance_mLightInfo(float** out) const;
    void getInstance_vTexTr(float** out) const;
    void getInstance_vInstData(float** out) const;
    void getInstance_vSepia(float** out) const;
    void getInstance_vInstData1(float** out) const;
    void getInstance_fAlphaFactor(float** out) const;
    void copyInstance_mWorld(const float* values);
    void copyInstance_vInstData(const float* values);
    void copyInstance_vSepia(const float* values);
    void copyInstance_vInstData1(const float* values);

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
