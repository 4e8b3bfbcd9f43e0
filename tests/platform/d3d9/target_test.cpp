/*
 * Checks what a device draws into and how Clear, StretchRect, the viewport and the gamma ramp act
 * on it. The fixture supplies the device and a 4 x 4 render-target texture; results are read
 * either through the public interface or through the d3d9_test functions, which look at the
 * device's state, record its calls and inject failures. Pixels are checked by locking a surface,
 * so the contents of the back buffer are first copied to a lockable one. Recording has to be
 * switched on before the calls whose records a test wants to count.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace d3d9_testing;

// A device with a 8 x 4 back buffer and a D24S8 depth buffer, and a render-target texture.
class TargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(d3d_, nullptr);
        device_ = create(hardwareFlags);
        ASSERT_NE(device_, nullptr);
        ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target_,
                                         nullptr),
                  D3D_OK);
        // The level comes with a reference of its own, which is released separately from the
        // texture's.
        ASSERT_EQ(target_->GetSurfaceLevel(0, &targetLevel_), D3D_OK);
    }

    void TearDown() override
    {
        // The level and the texture go before the device, whose count could not reach 0 while they
        // are held. A test that releases them early sets the pointers to null, so they are skipped
        // here.
        if (targetLevel_ != nullptr)
            targetLevel_->Release();
        if (target_ != nullptr)
            target_->Release();
        if (device_ != nullptr) {
            EXPECT_EQ(device_->Release(), 0u);
        }
    }

    // The caller owns the device returned and must release it. A failure is only recorded here,
    // because ASSERT_EQ cannot be used in a function that returns a value; the result is then
    // null.
    IDirect3DDevice9* create(DWORD flags)
    {
        D3DPRESENT_PARAMETERS params = windowedParameters(8, 4);
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), flags, &params, &device), D3D_OK);
        return device;
    }

    // The 32-bit pixel of a lockable surface.
    static DWORD pixel(IDirect3DSurface9* surface, UINT x, UINT y)
    {
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Pitch is the length of a row in bytes and may include padding, so it is divided by 4 to
        // count in pixels. With a pitch of 32, pixel (2, 1) is at index 1 * 8 + 2 = 10.
        const DWORD value = static_cast<const DWORD*>(locked.pBits)[y * (UINT(locked.Pitch) / 4) + x];
        surface->UnlockRect();
        return value;
    }

    Ref<IDirect3D9> d3d_ = sampleRuntime("modern_desktop.d3d9");
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* target_ = nullptr;
    IDirect3DSurface9* targetLevel_ = nullptr;
};

TEST_F(TargetTest, TargetsFollowWhatWasSetAndResetGoesBackToTheSwapChain)
{
    // The d3d9_test accessor adds no reference: its result is never released, yet TearDown still
    // finds the count at 0.
    ASSERT_NE(d3d9_test::renderTarget(device_, 0), nullptr);
    ASSERT_EQ(device_->SetRenderTarget(0, targetLevel_), D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), D3D_OK);
    ASSERT_EQ(device_->SetTexture(3, target_), D3D_OK);
    IDirect3DSurface9* got = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &got), D3D_OK);
    EXPECT_EQ(got, targetLevel_);
    // GetRenderTarget added a reference even though the surface is one the test already holds.
    got->Release();
    EXPECT_EQ(device_->GetDepthStencilSurface(&got), D3DERR_NOTFOUND);
    EXPECT_EQ(d3d9_test::texture(device_, 3), target_);
    // Setting target 0 puts the viewport over it.
    EXPECT_EQ(d3d9_test::viewport(device_).Width, 4u);

    // Target 0 can be replaced but not emptied, unlike the depth surface above. Index 4 is past
    // the last slot, and a colour surface is refused as a depth surface.
    EXPECT_EQ(device_->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetRenderTarget(4, targetLevel_), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetDepthStencilSurface(targetLevel_), D3DERR_INVALIDCALL);

    // The held level keeps Reset from succeeding; once released, Reset drops every binding.
    D3DPRESENT_PARAMETERS params = windowedParameters(8, 4);
    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
    targetLevel_->Release();
    targetLevel_ = nullptr;
    target_->Release();
    target_ = nullptr;
    // Asked before the Reset that succeeds: stage 3 has already let go of the texture once the
    // caller's last reference is gone.
    EXPECT_EQ(d3d9_test::texture(device_, 3), nullptr);
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    // The swap chain's own buffers are bound again without any Set call, and the viewport returns
    // from 4 to the full 8 pixels.
    EXPECT_NE(d3d9_test::renderTarget(device_, 0), nullptr);
    EXPECT_NE(d3d9_test::depthStencilSurface(device_), nullptr);
    EXPECT_EQ(d3d9_test::viewport(device_).Width, 8u);
}

TEST_F(TargetTest, ViewportIsCheckedAndPureDevicesCannotReadItBack)
{
    // Fits the 8 x 4 target: 1 + 6 = 7 columns and 1 + 2 = 3 rows.
    const D3DVIEWPORT9 view{1, 1, 6, 2, 0.25f, 0.75f};
    ASSERT_EQ(device_->SetViewport(&view), D3D_OK);
    D3DVIEWPORT9 read{};
    ASSERT_EQ(device_->GetViewport(&read), D3D_OK);
    EXPECT_EQ(read.X, 1u);
    EXPECT_EQ(read.Height, 2u);
    EXPECT_EQ(read.MaxZ, 0.75f);
    // Column 4 plus a width of 5 gives 9, one more than the target has, although the width alone
    // would fit.
    const D3DVIEWPORT9 tooWide{4, 0, 5, 4, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    // This call would otherwise succeed, as it did above, so the code can only come from the
    // injected failure.
    d3d9_test::failNextCall(device_, d3d9_test::Call::GetViewport, D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetViewport(&read), D3DERR_INVALIDCALL);

    IDirect3DDevice9* pure = create(pureFlags);
    ASSERT_NE(pure, nullptr);
    EXPECT_EQ(pure->SetViewport(&view), D3D_OK);
    // A pure device takes the viewport but does not report it, so the test accessor is used to see
    // that the width of 6 was stored.
    EXPECT_EQ(pure->GetViewport(&read), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d9_test::viewport(pure).Width, 6u);
    EXPECT_EQ(pure->Release(), 0u);
}

TEST_F(TargetTest, ClearFillsTheViewportOfTheTargetAndTheDepthSurface)
{
    d3d9_test::setRecording(device_, true);
    // Covers columns 2 to 5 and rows 1 to 2. Below, (2, 1) and (5, 2) are its opposite corners and
    // must be filled, while (1, 1) lies just left of it and (2, 3) just under it and must keep 0.
    const D3DVIEWPORT9 view{2, 1, 4, 2, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&view), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF102030, 1.0f, 7),
              D3D_OK);
    const std::vector<d3d9_test::ClearRecord> clears = d3d9_test::clears(device_);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].color, 0xFF102030u);
    EXPECT_EQ(clears[0].stencil, 7u);

    // Read the back buffer through a copy into a lockable plain surface.
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(8, 4, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &copy, nullptr), D3D_OK);
    ASSERT_EQ(device_->StretchRect(d3d9_test::renderTarget(device_, 0), nullptr, copy, nullptr, D3DTEXF_NONE), D3D_OK);
    EXPECT_EQ(pixel(copy, 2, 1), 0xFF102030u);
    EXPECT_EQ(pixel(copy, 5, 2), 0xFF102030u);
    EXPECT_EQ(pixel(copy, 1, 1), 0u);
    EXPECT_EQ(pixel(copy, 2, 3), 0u);
    copy->Release();

    // A count of 1 with no rectangles contradicts itself and is refused.
    EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), D3D_OK);
    // There is no depth surface left to clear, so asking for the depth flag fails.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    d3d9_test::failNextCall(device_, d3d9_test::Call::Clear, D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // Neither the refused calls nor the injected failure left a record, so the count is still that
    // of the first Clear.
    EXPECT_EQ(d3d9_test::clears(device_).size(), 1u);
}

TEST_F(TargetTest, ClearWritesDepthAndStencilIntoTheirBits)
{
    IDirect3DSurface9* depth = nullptr;
    // The depth buffer of the swap chain refuses LockRect, so the bits are read from a surface
    // created for this test.
    ASSERT_EQ(device_->CreateDepthStencilSurface(8, 4, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr),
              D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(depth), D3D_OK);
    // Depth fills the upper 24 bits and stencil the lower 8, so this gives 0xFFFFFF5A. The second
    // Clear names stencil alone: its depth of 0.0 is ignored and only the low byte changes, to
    // 0x3C.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0x5A), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0x3C), D3D_OK);
    EXPECT_EQ(pixel(depth, 7, 3), 0xFFFFFF3Cu);
    depth->Release();
}

TEST_F(TargetTest, StretchRectScalesWithPointAndLinearFilters)
{
    d3d9_test::setRecording(device_, true);
    // A 2 x 2 source of four colours copied to one texel.
    IDirect3DSurface9* source = nullptr;
    IDirect3DSurface9* dest = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(2, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &source, nullptr), D3D_OK);
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(1, 1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dest, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(source->LockRect(&locked, nullptr, 0), D3D_OK);
    auto* bytes = static_cast<BYTE*>(locked.pBits);
    // Black and blue in the first row, green and red in the second. The second row starts Pitch
    // bytes further on, so the offset is added to the byte pointer before the cast.
    reinterpret_cast<DWORD*>(bytes)[0] = 0xFF000000;
    reinterpret_cast<DWORD*>(bytes)[1] = 0xFF0000FF;
    reinterpret_cast<DWORD*>(bytes + locked.Pitch)[0] = 0xFF00FF00;
    reinterpret_cast<DWORD*>(bytes + locked.Pitch)[1] = 0xFFFF0000;
    source->UnlockRect();

    ASSERT_EQ(device_->StretchRect(source, nullptr, dest, nullptr, D3DTEXF_POINT), D3D_OK);
    // The centre of the single texel, 0.5, maps to 0.5 * 2 = 1.0 in the source on both axes, which
    // picks texel (1, 1), the red one.
    EXPECT_EQ(pixel(dest, 0, 0), 0xFFFF0000u);
    ASSERT_EQ(device_->StretchRect(source, nullptr, dest, nullptr, D3DTEXF_LINEAR), D3D_OK);
    // The four texels weigh the same. Each colour channel is 255 in one of them, so 255 / 4 =
    // 63.75 rounds to 64, or 0x40; alpha is 255 in all four and stays so.
    EXPECT_EQ(pixel(dest, 0, 0), 0xFF404040u);
    // Reaches column 3 of a source that is 2 wide.
    const RECT outside{0, 0, 3, 1};
    EXPECT_EQ(device_->StretchRect(source, &outside, dest, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->StretchRect(source, nullptr, source, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    const std::vector<d3d9_test::StretchRecord> stretches = d3d9_test::stretches(device_);
    // Only the two successful copies were recorded. The null source rectangle is stored as the
    // whole surface, hence a right edge of 2.
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[1].filter, D3DTEXF_LINEAR);
    EXPECT_EQ(stretches[1].sourceRect.right, 2);
    source->Release();
    dest->Release();
}

// Off at creation, so that a device that clears and copies every frame keeps nothing per frame.
TEST_F(TargetTest, ClearAndStretchRectAreRecordedOnlyWhileTheDeviceRecords)
{
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(8, 4, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &copy, nullptr), D3D_OK);
    // An ASSERT that fails in here leaves the lambda only, and the test goes on after the call.
    const auto clearAndCopy = [&] {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device_->StretchRect(d3d9_test::renderTarget(device_, 0), nullptr, copy, nullptr, D3DTEXF_NONE),
                  D3D_OK);
    };
    for (int frame = 0; frame < 3; ++frame)
        clearAndCopy();
    // With recording off the calls still do their work: the last pixel of the copy has the clear
    // colour.
    EXPECT_EQ(pixel(copy, 7, 3), 0xFF102030u);
    EXPECT_TRUE(d3d9_test::clears(device_).empty());
    EXPECT_TRUE(d3d9_test::stretches(device_).empty());

    d3d9_test::setRecording(device_, true);
    clearAndCopy();
    d3d9_test::setRecording(device_, false);
    clearAndCopy();
    // Switching recording off keeps the records made so far; the second round adds none.
    EXPECT_EQ(d3d9_test::clears(device_).size(), 1u);
    EXPECT_EQ(d3d9_test::stretches(device_).size(), 1u);
    copy->Release();
}

TEST_F(TargetTest, GammaRampBelongsToTheAdapterAndOutlivesTheDevice)
{
    D3DGAMMARAMP ramp{};
    device_->GetGammaRamp(0, &ramp);
    // The default ramp is the identity, index * 257, which spreads 0 to 255 over 0 to 65535.
    EXPECT_EQ(ramp.red[255], 65535);
    EXPECT_EQ(ramp.green[1], 257);
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = 1000;
    // The ramp is set through a second device that is then destroyed, and read through the first.
    // It could not be seen there if each device kept its own.
    IDirect3DDevice9* other = create(hardwareFlags);
    other->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
    EXPECT_EQ(other->Release(), 0u);
    D3DGAMMARAMP read{};
    device_->GetGammaRamp(0, &read);
    EXPECT_EQ(read.blue[200], 1000);
    // Puts the identity ramp back, since the change would otherwise outlast this device.
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(i * 257);
    device_->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
}

} // namespace
