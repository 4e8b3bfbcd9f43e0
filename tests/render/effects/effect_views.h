#pragma once

// What tests read of the state an effect and a compiled variant keep to themselves: the loader's
// pins, parameter slot counts, compile statements, sources and combos, and a variant's slot,
// techniques, parameter ids, bindings and the pass it has begun.

#include "render/effects/file/effect.h"
#include "render/effects/tech/effect_slots.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class EffectView {
public:
    explicit EffectView(const Effect& effect) : effect_(effect) {}

    std::span<const std::uint32_t> pins() const { return {effect_.pins, std::size_t(effect_.pinCount)}; }
    // Slots handed out in the scope.
    std::int32_t paramCount(std::uint32_t scope) const { return effect_.paramCount[scope]; }
    std::span<const Effect::Compile> compiles() const { return {effect_.compiles, std::size_t(effect_.compileCount)}; }
    std::span<const SDDataChunk> sources() const { return {effect_.sources, std::size_t(effect_.sourceCount)}; }
    std::span<const Effect::Combo> combos() const { return {effect_.combos, std::size_t(effect_.comboCount)}; }

private:
    const Effect& effect_;
};

class EffectTechView {
public:
    explicit EffectTechView(const EffectTech& tech) : tech_(tech) {}

    const std::string& name() const { return tech_.name; }
    std::uint32_t techCount() const { return tech_.techCount; }
    // The entry in the effect slot table, -1 when none.
    std::int32_t slot() const { return tech_.slot; }
    // The variant's entry of the effect slot table; the variant must have one.
    const EffectSlot& slotEntry() const { return EffectSlots::at(tech_.slot); }
    // The ids of the parameters of the scope, in order of first use.
    std::span<const std::uint32_t> ids(std::uint32_t scope) const { return {tech_.ids[scope], tech_.idCount[scope]}; }
    const EffectTech::BindingGroup& bindings(std::uint32_t technique, std::uint32_t scope) const
    {
        return tech_.bindings[technique][scope];
    }
    std::uint32_t curPassType() const { return tech_.curPassType; }
    std::int32_t curPass() const { return tech_.curPass; }

private:
    const EffectTech& tech_;
};
