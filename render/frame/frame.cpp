// The frame: the scene around Present, and the renderer's per-frame counters.

#include "core/debug_stats.h"
#include "core/profiler.h"
#include "d3dapp/framework_globals.h"
#include "render/common/failure_note.h"
#include "render/effects/tech/effect_tech.h"
#include "render/frame/render_frame.h"
#include "render/frame/scene_state.h"
#include "render/geometry/index_pools.h"
#include "render/geometry/vertex_pools.h"
#include "render/queue/render_queue.h"

namespace Render {

namespace detail {

bool& sceneOpen()
{
    static bool open = false;
    return open;
}

} // namespace detail

namespace {

// A device that cannot present fails at every frame until it is reset.
FailureNote presentFailures;

} // namespace

int presentScene()
{
    static ProfileRecord* const record = Profiler::createRecord("presentScene");
    const ProfileScope scope(record);
    reportFrameStats();
    bool& sceneOpen = detail::sceneOpen();
    if (sceneOpen) {
        g_d3dDevice->EndScene();
        sceneOpen = false;
        if (FAILED(g_d3dDevice->Present(nullptr, nullptr, nullptr, nullptr))) {
            // A lost device is the usual cause: the owner asks checkDevice and resets it.
            presentFailures.write("WARNING", "Can't present the scene");
            return 0;
        }
    }
    g_d3dDevice->BeginScene();
    sceneOpen = true;
    return 1;
}

void reportFrameStats()
{
    static const int group = DebugStats::registerGroup("render");
    const DebugStats::GroupScope scope(group);
    RenderQueue::reportFrameStats();
    EffectTech::reportFrameStats();
    VertexPools::reportFrameStats();
    IndexPools::reportFrameStats();
}

} // namespace Render
