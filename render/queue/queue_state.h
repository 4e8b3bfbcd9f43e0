#pragma once

// The render queue's process-wide state, shared by its source files. Device thread only.

#include "render/common/failure_note.h"
#include "render/effects/file/effect.h"
#include "render/queue/render_queue.h"

#include <cstddef>
#include <cstdint>

struct VertexPool;

namespace RenderQueue {

struct State {
    Entry entries[capacity];
    std::uint32_t count = 0;
    // A frame that overfills the queue overfills it every frame: written once per device life.
    FailureNote failures;
    // The instance-index stream: vertex i holds i in its first 16 bits (BINORMAL0 on stream 1).
    VertexPool* instancePool = nullptr;
    // One per effect index.
    InstancingInfo instancing[Effect::maxEffects];
};

extern State state;

// Adds one draw call of that many primitives to the frame's counters.
void countDraw(std::uint32_t primitives);

// The flush's sort. readSortKeys reads the keys of the entry at that position; sortEntries then
// orders the first `count` entries, and each entry's base technique with it, so that entries of
// one effect variant follow each other, then of the same buffers, then of the same material, then
// of the same geometry.
void readSortKeys(std::size_t position, const Entry& entry);
void sortEntries(Entry* entries, EffectTech** bases, std::size_t count);

// The base technique of the binding: the technique of its variant in its material's effect, the
// variant instantiated and compiled first when the binding names it by its linear index. Null when
// the effect was emptied by a failed reload or the variant cannot be had.
EffectTech* resolve(EffectBinding* binding);

// The geometry's draw call for that many instances, counted; false when no call was made. The
// geometry must be bound.
bool drawBound(const Geometry& geometry, std::uint32_t instances);

// The most entries, starting at `first`, that one instanced draw may take for the pass type: 0 or
// 1 when the group cannot be batched.
std::int32_t batchLimit(const Entry& first, const EffectTech& base, std::uint32_t passType);

} // namespace RenderQueue
