/*
 * Puts a demo scene on a window and a framework device and counts what each frame draws. create()
 * has to succeed first, and buildScene() has to run before frame(), which dereferences the scene.
 * A reset wraps the framework's call in the renderer's own steps, and the destructor ends through
 * destroy().
 */
#include "tests/render/frame/scene_life.h"

#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/windows/window.h"
#include "render/device/render_device.h"
#include "render/frame/render_frame.h"

namespace render_testing {
namespace {

constexpr const char* windowClass = "scene life window";

HWND makeWindow()
{
    WNDCLASSA windowClassDesc{};
    windowClassDesc.lpfnWndProc = DefWindowProcA;
    windowClassDesc.lpszClassName = windowClass;
    RegisterClassA(&windowClassDesc);
    return CreateWindowExA(0, windowClass, "scene", WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                           nullptr, nullptr);
}

// Stream 0 of an instanced draw repeats its data for the count of instances it carries.
unsigned instancesOf(const d3d9_test::DrawRecord& draw)
{
    const UINT frequency = draw.streams.empty() ? 1 : draw.streams.front().frequency;
    // With the indexed-data bit set, the remaining bits are the instance count:
    // D3DSTREAMSOURCE_INDEXEDDATA | 12 gives 12. A draw without streams counts as one instance.
    return (frequency & D3DSTREAMSOURCE_INDEXEDDATA) != 0 ? frequency & ~D3DSTREAMSOURCE_INDEXEDDATA : 1;
}

} // namespace

SceneLife::SceneLife() : window_(makeWindow()) {}

SceneLife::~SceneLife()
{
    destroy();
    DestroyWindow(window_);
}

bool SceneLife::create()
{
    if (FAILED(app_.attachWindow(window_)) || g_d3dDevice == nullptr)
        return false;
    created_ = true;
    Render::onDeviceCreated();
    // The game's first frame only begins a scene.
    Render::presentScene();
    return true;
}

bool SceneLife::buildScene()
{
    return scene_.emplace().build();
}

SceneLife::FrameCounts SceneLife::frame()
{
    FrameCounts counts;
    d3d9_test::clearRecords(g_d3dDevice);
    const unsigned drawsBefore = d3d9_test::drawCounters(g_d3dDevice).draws;
    scene_->drawFrame();
    counts.draws = d3d9_test::drawCounters(g_d3dDevice).draws - drawsBefore;
    for (const d3d9_test::DrawRecord& draw : d3d9_test::draws(g_d3dDevice))
        counts.drawnPrimitives += draw.primitiveCount * instancesOf(draw);
    counts.queuedPrimitives = scene_->queuedPrimitives();
    counts.presented = Render::presentScene() == 1;
    // A failed reset is not reported from here; the caller sees presented as false either way.
    if (!counts.presented && Render::checkDevice() == 2)
        reset();
    return counts;
}

bool SceneLife::reset()
{
    Render::beforeReset();
    if (FAILED(app_.resetDevice()))
        return false;
    Render::afterReset();
    return true;
}

void SceneLife::destroy()
{
    if (!created_)
        return;
    // Cleared first, so the destructor's call after an explicit destroy() returns at once. The
    // scene has to go while the device it was built on still exists.
    created_ = false;
    scene_.reset();
    Render::onDeviceDestroyed();
    app_.destroyDevice();
}

} // namespace render_testing
