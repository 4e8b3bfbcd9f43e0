// Queuing draws.

#include "core/log_stream.h"
#include "render/queue/queue_state.h"

namespace RenderQueue {

Entry* push(EffectBinding* binding, Geometry* geometry)
{
    if (state.count == capacity) {
        // Once per flush: a frame that overfills the queue would otherwise log every further draw.
        if (!state.overflowReported)
            QEL::logLine("ERROR", "Render queue is full: draws past ", capacity, " are dropped");
        state.overflowReported = true;
        return nullptr;
    }
    Entry& entry = state.entries[state.count++];
    entry = {geometry, binding};
    return &entry;
}

} // namespace RenderQueue
