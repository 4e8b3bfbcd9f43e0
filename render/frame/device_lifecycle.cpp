// The renderer's four device sequences. The order of each is fixed: a module is set up after
// those it draws from and, on the way down, the declaration cache goes before the index pools,
// which go before the vertex pools. A new device and a reset device begin a new device life, in
// which each failure that repeats at every draw or frame is written to the log once more.

#include "d3dapp/framework_globals.h"
#include "render/common/failure_note.h"
#include "render/device/render_device.h"
#include "render/effects/file/effect.h"
#include "render/frame/render_frame.h"
#include "render/frame/scene_state.h"
#include "render/geometry/decl_cache.h"
#include "render/geometry/index_pools.h"
#include "render/geometry/vertex_pools.h"
#include "render/queue/render_queue.h"
#include "render/resources/texture_manager.h"
#include "render/shaders/fx_flags.h"
#include "render/shaders/fx_params.h"

namespace Render {
namespace {

// The ramp in force when the device was created, given back before the device goes.
D3DGAMMARAMP savedGammaRamp{};

} // namespace

void onDeviceCreated()
{
    FailureNote::newDeviceLife();
    EffectTech::createSharedPool();
    Effect::initModule();
    FxParams::init();
    FxFlags::init();
    FxParams::initOverrides();
    IndexPools::init();
    VertexPools::init();
    DeclCache::init();
    initTextureManager();
    refreshDeviceState();
    RenderQueue::init();
    g_d3dDevice->GetGammaRamp(0, &savedGammaRamp);
}

void onDeviceDestroyed()
{
    g_d3dDevice->SetGammaRamp(0, D3DSGR_CALIBRATE, &savedGammaRamp);
    RenderQueue::shutdown();
    FxParams::shutdownOverrides();
    FxParams::shutdown();
    FxFlags::shutdown();
    Effect::shutdown();
    EffectTech::releaseSharedPool();
    destroyTextureManager();
    DeclCache::release();
    IndexPools::shutdown();
    VertexPools::shutdown();
    releaseSurfaces();
    // The scene of this device ends with it: the next device's first frame only begins one.
    detail::sceneOpen() = false;
}

void beforeReset()
{
    EffectTech::onLostDeviceAll();
    texturesBeforeReset();
    VertexPools::beforeReset();
    IndexPools::beforeReset();
    releaseSurfaces();
}

void afterReset()
{
    FailureNote::newDeviceLife();
    EffectTech::onResetDeviceAll();
    texturesAfterReset();
    VertexPools::afterReset();
    IndexPools::afterReset();
    refreshDeviceState();
    // Reset ends the device's scene; the frame goes on drawing inside one until its next present.
    if (detail::sceneOpen())
        g_d3dDevice->BeginScene();
}

} // namespace Render
