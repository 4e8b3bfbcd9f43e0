#pragma once

// The process-wide table of effect slots: every initialised variant keeps its D3DX effects,
// techniques and shader constant tables in one entry, so that all of them can be told of device loss
// and reset. The table stays dense: freeing an entry moves the last one into its place, and the moved
// entry's owner is told to follow.

#include "platform/d3dx9/effect/d3dx9_effect.h"

#include <cstdint>

class EffectTech;

struct EffectSlot {
    ID3DXEffect* effect[4];                   // per pass type; one reference each
    D3DXHANDLE technique[4];                  // per pass type
    ID3DXConstantTable* constTables[4][3][2]; // per pass type and pass: vertex, then pixel shader
    EffectTech* owner;
};

namespace EffectSlots {

inline constexpr std::uint32_t capacity = 1024;

// A new empty entry owned by `owner`; its index, or -1 when the table is full.
std::int32_t take(EffectTech* owner);
// Releases the entry's references and gives the entry back. Returns the owner of the last entry,
// which now lies at `index`; null when the freed entry was the last.
EffectTech* free(std::int32_t index);
EffectSlot& at(std::int32_t index);
std::uint32_t count();

// OnLostDevice / OnResetDevice on every effect of every entry, once per effect entry.
void onLostDeviceAll();
void onResetDeviceAll();

} // namespace EffectSlots
