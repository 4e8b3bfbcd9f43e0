/*
 * Tests offscreen surfaces and the cursor image made from them: creation, locking, reference
 * counts and the checks on bad arguments. Surfaces come from a helper that wraps them in a Ref, so
 * they are released when a test body ends, before TearDown releases the device. TearDown expects
 * that release to reach 0, which turns a leaked reference in these tests into a failure. The
 * cursor tests fill a surface with a pattern that encodes each pixel's position, then read back
 * what the device kept.
 */
#include "runtime_fixture.h"

#include "platform/alloc/velmet_test.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace d3d9_testing;

class SurfaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS params = windowedParameters();
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), hardwareFlags, &params, &device_), D3D_OK);
    }

    void TearDown() override
    {
        // Null when SetUp failed, or when a test has already given up the device itself.
        if (device_ != nullptr) {
            EXPECT_EQ(device_->Release(), 0u);
        }
    }

    Ref<IDirect3DSurface9> surface(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8,
                                   D3DPOOL pool = D3DPOOL_SCRATCH)
    {
        IDirect3DSurface9* created = nullptr;
        EXPECT_EQ(device_->CreateOffscreenPlainSurface(width, height, format, pool, &created, nullptr), D3D_OK);
        return Ref<IDirect3DSurface9>(created);
    }

    Ref<IDirect3D9> d3d_ = sampleRuntime("modern_desktop.d3d9");
    // A plain pointer and not a Ref, because the tests check the count that Release returns.
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(SurfaceTest, DescribesItself)
{
    Ref<IDirect3DSurface9> s = surface(5, 3);
    ASSERT_NE(s, nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(s->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
    EXPECT_EQ(desc.Usage, 0u);
    EXPECT_EQ(desc.Pool, D3DPOOL_SCRATCH);
    EXPECT_EQ(desc.Width, 5u);
    EXPECT_EQ(desc.Height, 3u);
    EXPECT_EQ(s->GetType(), D3DRTYPE_SURFACE);
    EXPECT_EQ(s->GetDesc(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SurfaceTest, LockGivesMemoryThatKeepsWhatWasWritten)
{
    Ref<IDirect3DSurface9> s = surface(5, 3);
    ASSERT_NE(s, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(s->LockRect(&locked, nullptr, 0), D3D_OK);
    // Five pixels of 4 bytes need 20 bytes, but a row may be longer. That is why rows are stepped
    // by Pitch in bytes and cast to DWORD only afterwards.
    ASSERT_GE(locked.Pitch, 5 * 4);
    for (int y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 5; ++x)
            row[x] = static_cast<DWORD>(y * 16 + x);
    }
    ASSERT_EQ(s->UnlockRect(), D3D_OK);

    // Left 2, top 1, right 4, bottom 3, with right and bottom excluded. The pointer must therefore
    // lie one row and two pixels into the surface.
    const RECT part{2, 1, 4, 3};
    D3DLOCKED_RECT lockedPart{};
    ASSERT_EQ(s->LockRect(&lockedPart, &part, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(lockedPart.Pitch, locked.Pitch);
    // Compares with a pointer from the earlier lock, so the memory must stay in place between
    // locks.
    EXPECT_EQ(static_cast<BYTE*>(lockedPart.pBits), static_cast<BYTE*>(locked.pBits) + locked.Pitch + 2 * 4);
    const auto* second = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(lockedPart.pBits) + lockedPart.Pitch);
    // Row 1 of the part is row 2 of the surface and column 1 is column 3, where 2 * 16 + 3 = 35
    // was written.
    EXPECT_EQ(second[1], 2u * 16 + 3);
    EXPECT_EQ(s->UnlockRect(), D3D_OK);
}

TEST_F(SurfaceTest, LockIsCheckedAsTheRuntimeChecksIt)
{
    Ref<IDirect3DSurface9> s = surface(8, 8);
    ASSERT_NE(s, nullptr);
    D3DLOCKED_RECT locked{};
    // On an 8 by 8 surface, this reaches column 9; the next has no width, as left equals right;
    // the last starts left of the surface.
    const RECT outside{4, 4, 9, 8};
    const RECT empty{4, 4, 4, 8};
    const RECT negative{-1, 0, 4, 4};
    EXPECT_EQ(s->UnlockRect(), D3DERR_INVALIDCALL);
    EXPECT_EQ(s->LockRect(nullptr, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(s->LockRect(&locked, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(s->LockRect(&locked, &empty, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(s->LockRect(&locked, &negative, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(s->LockRect(&locked, nullptr, 0x1), D3DERR_INVALIDCALL);
    // Succeeds only if none of the refused locks above left the surface locked. The second lock is
    // refused because locks do not nest.
    ASSERT_EQ(s->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(s->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(s->UnlockRect(), D3D_OK);
}

TEST_F(SurfaceTest, CompressedSurfacesLockWholeBlocks)
{
    Ref<IDirect3DSurface9> s = surface(16, 8, D3DFMT_DXT1);
    ASSERT_NE(s, nullptr);
    D3DLOCKED_RECT whole{};
    ASSERT_EQ(s->LockRect(&whole, nullptr, 0), D3D_OK);
    EXPECT_GE(whole.Pitch, 4 * 8); // a row of four 8-byte blocks
    ASSERT_EQ(s->UnlockRect(), D3D_OK);
    // DXT1 blocks cover 4 by 4 pixels in 8 bytes, so this is the second block of the second block
    // row: one Pitch plus 8 bytes. The other rectangle starts at column 2, inside a block.
    const RECT aligned{4, 4, 8, 8};
    const RECT unaligned{2, 0, 8, 4};
    D3DLOCKED_RECT part{};
    ASSERT_EQ(s->LockRect(&part, &aligned, 0), D3D_OK);
    EXPECT_EQ(static_cast<BYTE*>(part.pBits), static_cast<BYTE*>(whole.pBits) + whole.Pitch + 8);
    ASSERT_EQ(s->UnlockRect(), D3D_OK);
    EXPECT_EQ(s->LockRect(&part, &unaligned, 0), D3DERR_INVALIDCALL);
}

TEST_F(SurfaceTest, CreationChecksItsArguments)
{
    IDirect3DSurface9* s = nullptr;
    HANDLE shared = nullptr;
    // Up to the unknown format, each call differs in one argument from an 8 by 8 A8R8G8B8 scratch
    // surface, which is accepted elsewhere in these tests.
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(0, 8, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &s, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &s, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &s, &shared),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_D16, D3DPOOL_SCRATCH, &s, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_UNKNOWN, D3DPOOL_SCRATCH, &s, nullptr),
              D3DERR_INVALIDCALL);
    // Scratch memory takes a format the device does not offer; video memory does not.
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_P8, D3DPOOL_DEFAULT, &s, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_NE(surface(8, 8, D3DFMT_P8), nullptr);
}

TEST_F(SurfaceTest, CreationFailsWhenMemoryRunsOut)
{
    IDirect3DSurface9* s = nullptr;
    {
        // The inner blocks limit each allocation failure to its own call. The error depends on the
        // pool: scratch reports ordinary memory, the default pool video memory.
        velmet_test::ScopedAllocationFailure failure(0);
        EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &s, nullptr),
                  E_OUTOFMEMORY);
    }
    {
        velmet_test::ScopedAllocationFailure failure(1);
        EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &s, nullptr),
                  D3DERR_OUTOFVIDEOMEMORY);
    }
    // A scratch surface gives E_OUTOFMEMORY above, so the video memory error here shows that the
    // forced result is returned as it is.
    d3d9_test::failNextCall(device_, d3d9_test::Call::CreateOffscreenPlainSurface, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &s, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(s, nullptr);
}

TEST_F(SurfaceTest, HoldsAReferenceOnItsDevice)
{
    IDirect3DSurface9* s = surface(4, 4).release();
    ASSERT_NE(s, nullptr);
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(s->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device_);
    // Three references existed: the fixture's, the surface's and the one GetDevice added.
    // Releasing the last leaves 2.
    EXPECT_EQ(owner->Release(), 2u);
    // The framework logs a device whose release leaves references: a live surface is one.
    EXPECT_EQ(device_->Release(), 1u);
    EXPECT_EQ(s->Release(), 0u); // destroys the device with it
    // The device is gone, so TearDown must not release it again.
    device_ = nullptr;
}

// The cursor image the framework builds: a scratch A8R8G8B8 surface filled row by row.
class CursorTest : public SurfaceTest {
protected:
    Ref<IDirect3DSurface9> cursorSurface(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        Ref<IDirect3DSurface9> s = surface(width, height, format);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(s->LockRect(&locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            // Row in the second byte, column in the lowest, alpha full: column 7 of row 5 becomes
            // 0xFF000507.
            for (UINT x = 0; x < width; ++x)
                row[x] = 0xFF000000u | y << 8 | x;
        }
        // Must be unlocked before it is returned, because SetCursorProperties refuses a locked
        // surface.
        EXPECT_EQ(s->UnlockRect(), D3D_OK);
        return s;
    }
};

TEST_F(CursorTest, KeepsTheImageAndItsHotSpot)
{
    {
        // The surface is released at the end of this block, before the cursor is read, so the
        // device must have copied the image.
        Ref<IDirect3DSurface9> s = cursorSurface(32, 16);
        ASSERT_EQ(device_->SetCursorProperties(3, 4, s.get()), D3D_OK);
    }
    const d3d9_test::Cursor cursor = d3d9_test::cursor(device_);
    ASSERT_TRUE(cursor.set);
    EXPECT_EQ(cursor.hotSpotX, 3u);
    EXPECT_EQ(cursor.hotSpotY, 4u);
    EXPECT_EQ(cursor.width, 32u);
    EXPECT_EQ(cursor.height, 16u);
    // The kept pixels are packed without row padding, so a pixel is found at y * width + x and not
    // through a pitch.
    ASSERT_EQ(cursor.pixels.size(), 32u * 16);
    EXPECT_EQ(cursor.pixels[5 * 32 + 7], 0xFF000507u);
}

TEST_F(CursorTest, RefusesImagesTheRuntimeCannotShow)
{
    EXPECT_FALSE(d3d9_test::cursor(device_).set);
    Ref<IDirect3DSurface9> good = cursorSurface(32, 32);
    EXPECT_EQ(device_->SetCursorProperties(0, 0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetCursorProperties(0, 0, cursorSurface(32, 32, D3DFMT_X8R8G8B8).get()), D3DERR_INVALIDCALL);
    // 24 is not a power of two. Below, hot spot 32 lies just outside columns 0 to 31, and 1024 is
    // a power of two, so that image is refused for its height alone.
    EXPECT_EQ(device_->SetCursorProperties(0, 0, cursorSurface(24, 32).get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetCursorProperties(32, 0, good.get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetCursorProperties(0, 0, cursorSurface(32, 1024).get()), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(good->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(device_->SetCursorProperties(0, 0, good.get()), D3DERR_INVALIDCALL);
    ASSERT_EQ(good->UnlockRect(), D3D_OK);
    // Affects one call only: the same surface is accepted at the end, which also shows that it was
    // usable throughout.
    d3d9_test::failNextCall(device_, d3d9_test::Call::SetCursorProperties, E_FAIL);
    EXPECT_EQ(device_->SetCursorProperties(0, 0, good.get()), E_FAIL);
    EXPECT_FALSE(d3d9_test::cursor(device_).set);
    EXPECT_EQ(device_->SetCursorProperties(0, 0, good.get()), D3D_OK);
}

TEST_F(CursorTest, RefusesASurfaceOfAnotherDevice)
{
    D3DPRESENT_PARAMETERS params = windowedParameters();
    IDirect3DDevice9* other = nullptr;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(0x20), hardwareFlags, &params, &other), D3D_OK);
    // The surface belongs to device_, not to other. The temporary Ref lives until the whole
    // statement ends, so the pointer stays valid during the call.
    EXPECT_EQ(other->SetCursorProperties(0, 0, cursorSurface(32, 32).get()), D3DERR_INVALIDCALL);
    // Reaching 0 shows that the refused call kept no reference to the second device.
    EXPECT_EQ(other->Release(), 0u);
}

} // namespace
