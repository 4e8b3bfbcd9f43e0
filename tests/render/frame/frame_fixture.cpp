/*
 * Takes the renderer through creation, reset and destruction around a device it owns. The
 * renderer's destruction runs while the device still exists, and its creation only once the device
 * is ready.
 */
#include "tests/render/frame/frame_fixture.h"

namespace render_testing {

bool deviceInScene(IDirect3DDevice9* device)
{
    if (device->BeginScene() == D3DERR_INVALIDCALL)
        return true;
    device->EndScene();
    return false;
}

void FrameTest::SetUp()
{
    createDevice();
}

void FrameTest::TearDown()
{
    if (device)
        destroyDevice();
}

void FrameTest::createDevice()
{
    device.emplace();
    ASSERT_TRUE(device->ready());
    Render::onDeviceCreated();
}

void FrameTest::destroyDevice()
{
    Render::onDeviceDestroyed();
    device.reset();
}

HRESULT FrameTest::resetDevice()
{
    Render::beforeReset();
    D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(g_d3dDevice);
    const HRESULT result = g_d3dDevice->Reset(&params);
    // After a refused Reset the renderer's resources are not made again.
    if (SUCCEEDED(result))
        Render::afterReset();
    return result;
}

} // namespace render_testing
