#pragma once

// One queued draw: a geometry and the effect binding it is drawn with. The render queue holds the
// entries; it lives below the stages because the effects, a stage under the queue, read the
// entries of an instanced batch (EffectTech::setInstanceParamsArray).

class EffectBinding;
class Geometry;

namespace RenderQueue {

struct Entry {
    Geometry* geometry;
    EffectBinding* binding;
};

} // namespace RenderQueue
