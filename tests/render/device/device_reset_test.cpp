// A device reset as the renderer's lifecycle runs it: what keeps Reset from succeeding, and
// what comes back after it.

#include "render/device/render_device.h"
#include "render/resources/texture.h"
#include "render/resources/texture_manager.h"
#include "render/resources/texture_targets.h"
#include "tests/render/support/render_fixture.h"

namespace {

using namespace render_testing;

// Kept at file scope because countReset takes no argument that could carry a test's own counter.
int resetCalls = 0;
void countReset()
{
    ++resetCalls;
}

TEST(DeviceResetTest, DefaultPoolObjectsGoBeforeResetAndComeBackAfter)
{
    LogCapture log;
    DeviceGlobals device;
    ASSERT_TRUE(device.ready());
    Render::initTextureManager();
    Render::addResetCallback(&countReset);
    // Zeroed after registering, so that the 1 expected below comes from refreshDeviceState alone.
    resetCalls = 0;
    Render::refreshDeviceState();
    EXPECT_EQ(resetCalls, 1);

    ResourceMgr& manager = *Render::getTextureManager();
    // The two textures differ in usage: Direct3D 9 demands the default pool for a render target,
    // and such objects must be gone before Reset, while the texture of usage 0 stays loaded
    // through texturesBeforeReset.
    const SharedPtr<CTexture> target =
        manager.getTexture("shadow", SharedPtr<CTexture>(new CTexture(32, 16, FMT_RGBA, D3DUSAGE_RENDERTARGET, 0)),
                           true);
    ASSERT_TRUE(target->isLoaded());
    const SharedPtr<CTexture> managed =
        manager.getTexture("lookup", SharedPtr<CTexture>(new CTexture(8, 8, FMT_RGBA, 0, 0)), true);
    ASSERT_TRUE(Render::setRenderTarget(target.get(), 0));
    // Gives the table a depth surface for the bound target, a second thing to release beside the
    // texture.
    ASSERT_TRUE(Render::setDepthFor(Render::currentTarget));
    IDirect3DSurface9* tableSurface = d3d9_test::depthStencilSurface(g_d3dDevice);
    ASSERT_NE(tableSurface, nullptr);

    // The device's own parameters are passed back, so the refusal comes from the live objects and
    // not from an unusable mode.
    D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(g_d3dDevice);
    EXPECT_EQ(g_d3dDevice->Reset(&params), D3DERR_INVALIDCALL);
    Render::texturesBeforeReset();
    EXPECT_FALSE(target->isLoaded());
    EXPECT_TRUE(managed->isLoaded());
    // The table's depth surface and the held back buffer still keep Reset from succeeding.
    EXPECT_EQ(g_d3dDevice->Reset(&params), D3DERR_INVALIDCALL);
    Render::releaseSurfaces();
    ASSERT_EQ(g_d3dDevice->Reset(&params), D3D_OK);

    Render::texturesAfterReset();
    // This second refresh raises resetCalls from 1 to 2: the callback stays registered across a
    // Reset.
    Render::refreshDeviceState();
    ASSERT_TRUE(target->isLoaded());
    EXPECT_EQ(target->getWidth(), 32u);
    EXPECT_EQ(target->getHeight(), 16u);
    EXPECT_EQ(target->getPool(), D3DPOOL_DEFAULT);
    EXPECT_EQ(resetCalls, 2);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(static_cast<IDirect3DTexture9*>(target->getD3DTexture())->GetSurfaceLevel(0, &level), D3D_OK);
    IDirect3DSurface9* fresh = Render::depthSurfaceFor(level);
    // GetSurfaceLevel added a reference, given back as soon as the lookup is done; the texture
    // keeps its surface alive.
    level->Release();
    ASSERT_NE(fresh, nullptr);
    D3DSURFACE_DESC desc{};
    fresh->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(d3d9_test::defaultPoolObjects(g_d3dDevice), 2u);

    Render::removeResetCallback(&countReset);
    Render::releaseSurfaces();
    Render::destroyTextureManager();
}

} // namespace
