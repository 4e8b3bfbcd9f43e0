/*
 * Points the d3d9 runtime at an adapter description through the environment, makes a 64 by 32
 * windowed device in the framework's global pointers and sets the renderer up on it. Since the
 * pointers are shared globals, only one object should hold a device at a time.
 */
#include "tests/render/queue/queue_stages.h"

#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9_test.h"
#include "render/frame/render_frame.h"
#include "tests/platform/d3d9/runtime_fixture.h"

#include <cstdlib>

namespace queue_testing {

QueueStages::QueueStages(const std::string& adapterFile)
{
    setenv(d3d9_test::adapterDescriptionVariable(), adapterFile.c_str(), 1);
    g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters(64, 32);
    if (g_d3d == nullptr || FAILED(g_d3d->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow,
                                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &g_d3dDevice)))
        return;
    ready_ = true;
    Render::onDeviceCreated();
}

QueueStages::~QueueStages()
{
    shutdown();
}

ULONG QueueStages::shutdown()
{
    // The stages go down first, while the device is still there. Clearing `ready_` and both
    // pointers makes a second call, such as the destructor's after an explicit one, do nothing and
    // return 0.
    if (ready_) {
        Render::onDeviceDestroyed();
        ready_ = false;
    }
    const ULONG left = g_d3dDevice != nullptr ? g_d3dDevice->Release() : 0;
    if (g_d3d != nullptr)
        g_d3d->Release();
    g_d3dDevice = nullptr;
    g_d3d = nullptr;
    return left;
}

} // namespace queue_testing
