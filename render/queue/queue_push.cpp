// Queuing draws.

#include "render/queue/queue_state.h"

namespace RenderQueue {

// The pointer leads into state.entries, so it names this draw until a sort moves the entries or a
// flush empties the queue.
Entry* push(EffectBinding* binding, Geometry* geometry)
{
    if (state.count == capacity) {
        state.failures.write("ERROR", "Render queue is full: draws past ", capacity, " are dropped");
        return nullptr;
    }
    Entry& entry = state.entries[state.count++];
    entry = {geometry, binding};
    return &entry;
}

} // namespace RenderQueue
