#pragma once

// One queued draw: a geometry and the effect binding it is drawn with.

class EffectBinding;
class Geometry;

namespace RenderQueue {

struct Entry {
    Geometry* geometry;
    EffectBinding* binding;
};

} // namespace RenderQueue
