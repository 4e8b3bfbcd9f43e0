#pragma once

// The render queue: the draws of a frame as pairs of a geometry and an effect binding, sorted so that
// draws of the same variant, buffers and material follow each other, and flushed for one pass type.
// Each technique begins once per run of entries, material parameters are set only when the material
// changes, and where the device supports hardware instancing, consecutive entries that share
// geometry, material and technique are drawn with one instanced call through the effect's
// "+INSTANCING" companion.

#include "render/common/render_queue_entry.h"

#include <cstdint>

class Effect;

namespace RenderQueue {

inline constexpr std::uint32_t capacity = 8192;

// Per effect index: its instancing companion and, per variant and pass type, the most instances one
// draw may take (-1 until computed). The limits hold for the companion's generation they were
// computed from; a reload gives the companion a new one.
struct InstancingInfo {
    Effect* instancingEffect;
    std::int8_t maxInstances[64][4];
    std::uint32_t generation;
};

// Builds the instance-index stream and resets the instancing tables (device created).
void init();
// Gives the instance-index stream back (device destroyed).
void shutdown();
// Queues a draw; its entry, or null, after an "ERROR" line once per device life, when the queue is
// full.
Entry* push(EffectBinding* binding, Geometry* geometry);
// Draws every queued entry for the pass type, sorted first when asked, and empties the queue.
void flush(std::uint32_t passType, bool sort);
// Draws one geometry at once, outside the queue.
void draw(EffectBinding* binding, Geometry* geometry, std::uint32_t passType);
// Fills the instance limits of variant v of the base effect.
void computeInstancingLimits(Effect* base, std::int32_t v, InstancingInfo* info);
// Adds "dips/f" and "tris/f" when a statistics page is current, and starts counting again.
void reportFrameStats();

} // namespace RenderQueue
