/*
 * Checks how the back buffers and depth buffer of a Direct3D 9 device follow its present
 * parameters, and how references to them tie up the device. Before each test the fixture creates a
 * windowed 640 x 480 device; the tests then ask it for surfaces, Reset it with other parameters
 * and compare the codes and counts that come back. The counts returned by Release are part of what
 * is tested. A surface taken from the device has to be released before a Reset that should succeed
 * and before the teardown, which expects the device's count to reach 0.
 */
#include "runtime_fixture.h"

#include "platform/alloc/velmet_test.h"

#include <gtest/gtest.h>

namespace {

using namespace d3d9_testing;

class SwapChainTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS params = windowedParameters(640, 480);
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), hardwareFlags, &params, &device_), D3D_OK);
    }

    void TearDown() override
    {
        // The pointer is null when SetUp failed early or when a test gave up the device itself. A
        // count above 0 here means that a test still holds something belonging to the device.
        if (device_ != nullptr) {
            EXPECT_EQ(device_->Release(), 0u);
        }
    }

    static D3DSURFACE_DESC descOf(IDirect3DSurface9* surface)
    {
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(surface->GetDesc(&desc), D3D_OK);
        return desc;
    }

    // Held until the fixture is destroyed, which comes after TearDown has released the device.
    Ref<IDirect3D9> d3d_ = sampleRuntime("modern_desktop.d3d9");
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(SwapChainTest, BackBufferAndDepthBufferFollowThePresentParameters)
{
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &target), D3D_OK);
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
    EXPECT_EQ(target, backBuffer);

    const D3DSURFACE_DESC targetDesc = descOf(target);
    EXPECT_EQ(targetDesc.Width, 640u);
    EXPECT_EQ(targetDesc.Height, 480u);
    EXPECT_EQ(targetDesc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(targetDesc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(targetDesc.Pool, D3DPOOL_DEFAULT);
    const D3DSURFACE_DESC depthDesc = descOf(depth);
    EXPECT_EQ(depthDesc.Format, D3DFMT_D24S8);
    EXPECT_EQ(depthDesc.Usage, D3DUSAGE_DEPTHSTENCIL);
    EXPECT_EQ(depthDesc.Height, 480u);

    D3DLOCKED_RECT locked{};
    EXPECT_EQ(target->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL); // no lockable back buffer asked for
    EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);

    // Both getters returned the same object and each added a reference, so the count goes from 2
    // to 1 and then to 0. The device's own hold on the buffer is not part of that count.
    EXPECT_EQ(target->Release(), 1u);
    EXPECT_EQ(backBuffer->Release(), 0u);
    EXPECT_EQ(depth->Release(), 0u);
}

TEST_F(SwapChainTest, OnlyWhatExistsIsHandedOut)
{
    // Starts as a non-null value, so that the null seen after the failed call shows that the call
    // itself wrote it.
    IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(1);
    // Slot 1 exists but has nothing bound, which gives a different code from an index past the
    // last slot.
    EXPECT_EQ(device_->GetRenderTarget(1, &surface), D3DERR_NOTFOUND);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(device_->GetRenderTarget(4, &surface), D3DERR_INVALIDCALL); // beyond NumSimultaneousRTs
    EXPECT_EQ(device_->GetBackBuffer(0, 1, D3DBACKBUFFER_TYPE_MONO, &surface), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetBackBuffer(1, 0, D3DBACKBUFFER_TYPE_MONO, &surface), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetDepthStencilSurface(nullptr), D3DERR_INVALIDCALL);

    D3DPRESENT_PARAMETERS params = windowedParameters();
    // Without the automatic depth buffer, Reset leaves no depth surface bound.
    params.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    EXPECT_EQ(device_->GetDepthStencilSurface(&surface), D3DERR_NOTFOUND);
    EXPECT_EQ(surface, nullptr);
}

TEST_F(SwapChainTest, HeldReferencesKeepResetFromSucceeding)
{
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &target), D3D_OK);
    D3DPRESENT_PARAMETERS params = windowedParameters(1024, 768);
    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_EQ(target->Release(), 0u);

    // The same parameters pass once the surface is released; the failed attempt does not stop a
    // later one. The target has to be fetched again, because the 1024-wide buffer is a new one.
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    ASSERT_EQ(device_->GetRenderTarget(0, &target), D3D_OK);
    EXPECT_EQ(descOf(target).Width, 1024u);
    EXPECT_EQ(target->Release(), 0u);
}

TEST_F(SwapChainTest, AHeldBackBufferKeepsTheDeviceAlive)
{
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &target), D3D_OK);
    EXPECT_EQ(device_->Release(), 1u); // the framework logs this as a device not released
    // The test has given up its reference, so TearDown must not release the device again.
    device_ = nullptr;
    IDirect3DDevice9* owner = nullptr;
    // GetDevice adds a reference to the one the surface holds, so the count is 2 and the Release
    // below leaves 1.
    ASSERT_EQ(target->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner->Release(), 1u);
    EXPECT_EQ(target->Release(), 0u); // the device goes with its last reference
}

TEST_F(SwapChainTest, LockableBackBufferWhenAskedFor)
{
    D3DPRESENT_PARAMETERS params = windowedParameters(64, 64);
    params.Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // With two back buffers index 1 becomes valid, and locking that one shows that the flag is not
    // limited to buffer 0.
    params.BackBufferCount = 2;
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    IDirect3DSurface9* second = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 1, D3DBACKBUFFER_TYPE_MONO, &second), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(second->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(second->UnlockRect(), D3D_OK);
    EXPECT_EQ(second->Release(), 0u);
}

TEST_F(SwapChainTest, CreationAndResetFailWhenMemoryRunsOut)
{
    D3DPRESENT_PARAMETERS params = windowedParameters();
    IDirect3DDevice9* device = nullptr;
    {
        // Each failure lives in its own block, so that it ends before the next call is prepared.
        // Creation answers the two positions with different codes: E_OUTOFMEMORY for 0 and
        // D3DERR_OUTOFVIDEOMEMORY for 1.
        velmet_test::ScopedAllocationFailure failure(0);
        EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), hardwareFlags, &params, &device), E_OUTOFMEMORY);
    }
    {
        velmet_test::ScopedAllocationFailure failure(1);
        EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), hardwareFlags, &params, &device),
                  D3DERR_OUTOFVIDEOMEMORY);
    }
    EXPECT_EQ(device, nullptr);
    {
        velmet_test::ScopedAllocationFailure failure(0);
        EXPECT_EQ(device_->Reset(&params), D3DERR_OUTOFVIDEOMEMORY);
    }
    // A Reset that ran out of memory leaves the device waiting for another Reset, not destroyed.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &target), D3D_OK); // the old back buffer is still there
    EXPECT_EQ(descOf(target).Width, 640u);
    EXPECT_EQ(target->Release(), 0u);
}

} // namespace
