/*
 * Checks texture creation and lifetime: the mip chain, the reference count that a texture shares
 * with its levels, the arguments that creation refuses, and what Reset requires of the textures
 * and surfaces alive at the time. Each test starts with its own 64 x 32 device and creates
 * textures through a helper that returns an owning Ref. Those Refs end with the test body, before
 * TearDown expects the device's count to reach 0. Capability answers come from the description a
 * runtime is loaded with, so the last test compares two of them.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace d3d9_testing;

// Not a format that textures here are created with: drivers announce hardware instancing by
// accepting this code in CheckDeviceFormat.
constexpr D3DFORMAT instFormat = static_cast<D3DFORMAT>(MAKEFOURCC('I', 'N', 'S', 'T'));

class TextureTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS params = windowedParameters(64, 32);
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), hardwareFlags, &params, &device_), D3D_OK);
    }

    void TearDown() override
    {
        // The pointer is null if SetUp stopped before the device existed. A texture or surface
        // that is still held would keep the count above 0.
        if (device_ != nullptr) {
            EXPECT_EQ(device_->Release(), 0u);
        }
    }

    // A level count of 0 asks for the full chain. The managed pool is the default, so a plain
    // texture made here does not stand in the way of Reset. When creation fails, the failure is
    // recorded and the Ref returned is null.
    Ref<IDirect3DTexture9> texture(UINT width, UINT height, UINT levels, DWORD usage = 0,
                                   D3DFORMAT format = D3DFMT_A8R8G8B8, D3DPOOL pool = D3DPOOL_MANAGED)
    {
        IDirect3DTexture9* created = nullptr;
        EXPECT_EQ(device_->CreateTexture(width, height, levels, usage, format, pool, &created, nullptr), D3D_OK);
        // The Ref takes over the reference that CreateTexture handed out and adds none of its own;
        // the counts expected in the tests depend on that.
        return Ref<IDirect3DTexture9>(created);
    }

    Ref<IDirect3DSurface9> level(IDirect3DTexture9* texture, UINT index)
    {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(texture->GetSurfaceLevel(index, &surface), D3D_OK);
        return Ref<IDirect3DSurface9>(surface);
    }

    Ref<IDirect3D9> d3d_ = sampleRuntime("modern_desktop.d3d9");
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(TextureTest, ChainHalvesEachLevelDownToOneTexel)
{
    // The longer side decides the length: 16, 8, 4, 2, 1 makes five levels. The height reaches 1
    // at the third level and stays there, since a side never becomes 0.
    Ref<IDirect3DTexture9> t = texture(16, 4, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), D3DRTYPE_TEXTURE);
    ASSERT_EQ(t->GetLevelCount(), 5u);
    const UINT widths[] = {16, 8, 4, 2, 1};
    const UINT heights[] = {4, 2, 1, 1, 1};
    for (UINT i = 0; i < 5; ++i) {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(t->GetLevelDesc(i, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, widths[i]);
        EXPECT_EQ(desc.Height, heights[i]);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    }
    D3DSURFACE_DESC desc{};
    // Levels are numbered 0 to 4, so 5 is the first index past the end.
    EXPECT_EQ(t->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);
    // A count shorter than the full chain is kept as asked.
    EXPECT_EQ(texture(16, 4, 3)->GetLevelCount(), 3u);
}

TEST_F(TextureTest, LevelsKeepTheirPixelsAndCountOnTheTexture)
{
    Ref<IDirect3DTexture9> t = texture(8, 8, 2);
    ASSERT_NE(t, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(t->LockRect(1, &locked, nullptr, 0), D3D_OK);
    // Level 1 is 4 x 4, so index 3 is the last texel of its first row. It is written through the
    // texture and read back through the surface, which shows that both reach the same memory.
    static_cast<DWORD*>(locked.pBits)[3] = 0x12345678;
    ASSERT_EQ(t->UnlockRect(1), D3D_OK);

    IDirect3DSurface9* surface = nullptr;
    // Raises the shared count to 2. The Ref then gives its pointer away without releasing it, the
    // explicit Release leaves 1, and the surface's own Release at the end brings the count to 0.
    ASSERT_EQ(t->GetSurfaceLevel(1, &surface), D3D_OK);
    // The level holds the texture: releasing the texture's own reference leaves it alive.
    EXPECT_EQ(t.release()->Release(), 1u);
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<DWORD*>(locked.pBits)[3], 0x12345678u);
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    EXPECT_EQ(surface->Release(), 0u);
}

TEST_F(TextureTest, CubeHasSixFacesOfOneChain)
{
    IDirect3DCubeTexture9* cube = nullptr;
    // An edge of 8 with 0 levels gives 8, 4, 2, 1, so the last level is 3. Its width is reported
    // as 1 even though DXT1 stores blocks of 4 x 4.
    ASSERT_EQ(device_->CreateCubeTexture(8, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
    Ref<IDirect3DCubeTexture9> held(cube);
    EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(cube->GetLevelCount(), 4u);
    IDirect3DSurface9* first = nullptr;
    IDirect3DSurface9* last = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_X, 0, &first), D3D_OK);
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Z, 3, &last), D3D_OK);
    EXPECT_NE(first, last);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(last->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    first->Release();
    last->Release();
    // The faces are numbered 0 to 5, so 6 is the first value outside.
    EXPECT_EQ(cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(6), 0, &first), D3DERR_INVALIDCALL);
}

TEST_F(TextureTest, CreationChecksItsArguments)
{
    struct Case {
        const char* name;
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
    };
    // The rows cover sizes, chain length, and the pairings of usage with format and pool. In the
    // third, a 4 x 4 texture has only the levels 4, 2 and 1, so asking for 4 is one too many.
    const Case cases[] = {
        {"empty", 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"larger than the caps", 8192, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"more levels than the chain", 4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"managed render target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"render target of a texture format", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT},
        {"depth texture of a colour format", 4, 4, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
        {"depth texture the driver lacks", 4, 4, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16, D3DPOOL_DEFAULT},
        {"unknown format", 4, 4, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED},
    };
    for (const Case& c : cases) {
        IDirect3DTexture9* created = nullptr;
        EXPECT_EQ(device_->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool, &created, nullptr),
                  D3DERR_INVALIDCALL)
            << c.name;
        // A refused call leaves no object behind for the caller to release.
        EXPECT_EQ(created, nullptr) << c.name;
    }
    // The same size, usage and pool pass with D24S8, so the D16 and colour rows above are refused
    // for their format alone.
    EXPECT_NE(texture(4, 4, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3DPOOL_DEFAULT), nullptr);
}

TEST_F(TextureTest, InjectedFailuresReachTheNextCall)
{
    // The failure is tied to one kind of call and replaces the result of the next one, whatever
    // its arguments. Each one is set right before the call that should meet it.
    d3d9_test::failNextCall(device_, d3d9_test::Call::CreateTexture, E_OUTOFMEMORY);
    IDirect3DTexture9* created = nullptr;
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &created, nullptr), E_OUTOFMEMORY);
    d3d9_test::failNextCall(device_, d3d9_test::Call::CreateCubeTexture, D3DERR_OUTOFVIDEOMEMORY);
    IDirect3DCubeTexture9* cube = nullptr;
    EXPECT_EQ(device_->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    d3d9_test::failNextCall(device_, d3d9_test::Call::CreateDepthStencilSurface, D3DERR_OUTOFVIDEOMEMORY);
    IDirect3DSurface9* depth = nullptr;
    EXPECT_EQ(device_->CreateDepthStencilSurface(4, 4, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);

    Ref<IDirect3DTexture9> t = texture(4, 4, 1);
    d3d9_test::failNextCall(device_, d3d9_test::Call::GetLevelDesc, D3DERR_INVALIDCALL);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(t->GetLevelDesc(0, &desc), D3DERR_INVALIDCALL);
    // The injected failure was used up by the call before, so the same request now succeeds.
    EXPECT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
}

TEST_F(TextureTest, ResetWaitsForDefaultPoolObjectsAndKeepsManagedOnes)
{
    D3DPRESENT_PARAMETERS params = windowedParameters(64, 32);
    Ref<IDirect3DTexture9> managed = texture(4, 4, 1);
    Ref<IDirect3DTexture9> target = texture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->CreateDepthStencilSurface(4, 4, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr),
              D3D_OK);
    // Counts the render target and the depth surface. The managed texture is not included, and
    // neither are the buffers that the device made for itself.
    EXPECT_EQ(d3d9_test::defaultPoolObjects(device_), 2u);
    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
    target.reset();
    // One default-pool object is enough to make Reset fail, so dropping the texture alone does not
    // help.
    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
    depth->Release();
    EXPECT_EQ(device_->Reset(&params), D3D_OK);
    D3DSURFACE_DESC desc{};
    // The managed texture is still usable after the Reset without being created again.
    EXPECT_EQ(managed->GetLevelDesc(0, &desc), D3D_OK);
}

TEST_F(TextureTest, CapsAnswerInstancingAndDepthTexturesAsTheDescriptionSays)
{
    // This description and the one loaded below give opposite answers to the same two questions,
    // so neither answer can be a fixed one.
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE, instFormat),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE,
                                      D3DFMT_D24S8),
              D3D_OK);
    // A second runtime beside the fixture's; questions about capabilities need no device.
    Ref<IDirect3D9> shader2 = sampleRuntime("instancing_shader2.d3d9");
    ASSERT_NE(shader2, nullptr);
    EXPECT_EQ(shader2->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE, instFormat), D3D_OK);
    EXPECT_EQ(shader2->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE,
                                         D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);
    // Plain depth surfaces stay available.
    EXPECT_EQ(shader2->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                         D3DFMT_D24S8),
              D3D_OK);
}

} // namespace
