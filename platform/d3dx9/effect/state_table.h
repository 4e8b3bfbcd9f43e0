#pragma once

// The render and sampler states that effect passes and sampler_state blocks may assign, by name,
// with the value names each accepts (names are matched without regard to case).

#include "platform/win32/win_types.h"

#include <optional>
#include <string_view>

namespace d3dxfx {

enum class StateValueKind { Number, Float, Bool, Compare, Blend, BlendOp, Cull, Fill, StencilOp, ColorMask, Address, Filter };

struct StateInfo {
    std::string_view name;
    DWORD state;
    StateValueKind kind;
};

// The render state of this name, or nothing.
const StateInfo* findRenderState(std::string_view name);
// The sampler state of this name, or nothing.
const StateInfo* findSamplerState(std::string_view name);

// The value that a value name stands for with states of this kind, or nothing.
std::optional<DWORD> stateValue(StateValueKind kind, std::string_view name);

} // namespace d3dxfx
