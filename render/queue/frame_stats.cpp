// The draw calls and primitives of a frame, reported as "dips/f" and "tris/f".

#include "core/debug_stats.h"
#include "render/queue/queue_state.h"

namespace {

std::uint32_t drawCalls = 0;
std::uint32_t primitives = 0;

} // namespace

namespace RenderQueue {

void countDraw(std::uint32_t drawnPrimitives)
{
    ++drawCalls;
    primitives += drawnPrimitives;
}

void reportFrameStats()
{
    if (DebugStats::currentPage() != -1) {
        DebugStats::addLine("dips/f", static_cast<int>(drawCalls));
        DebugStats::addLine("tris/f", static_cast<int>(primitives));
    }
    drawCalls = 0;
    primitives = 0;
}

} // namespace RenderQueue
