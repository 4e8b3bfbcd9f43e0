/*
 * Checks the Direct3D 9 device used in tests from its creation to its loss: argument checks,
 * default states, stored states, pure devices, resets, injected failures and presenting. Devices
 * are made on sample machines, loaded by name. The tests call the Direct3D interface and look
 * behind it with the d3d9_test functions, which can also read what a pure device refuses to tell.
 * A loss or a failed reset puts the device in a state that TestCooperativeLevel reports and that
 * lasts until a reset succeeds, so the order of calls matters in those tests.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace d3d9_testing;

// A device made on a sample machine; the test may make it pure.
class DeviceTest : public testing::Test {
protected:
    // The parameters are taken by value, so what the runtime fills in does not reach the caller. A
    // failed creation is reported without stopping, which is why the tests assert that the device
    // is not null before they use it.
    Ref<IDirect3DDevice9> createDevice(DWORD flags = hardwareFlags, D3DPRESENT_PARAMETERS params = windowedParameters())
    {
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window(), flags, &params, &device), D3D_OK);
        return Ref<IDirect3DDevice9>(device);
    }

    // Belongs to the fixture, so it outlives the devices that the tests hold in local variables.
    Ref<IDirect3D9> d3d_ = sampleRuntime("modern_desktop.d3d9");
};

// A row starts from the windowed parameters and lets its function change them, so it shows just
// what differs from a setup that works.
struct CreationCase {
    std::string name;
    std::string sample;
    D3DDEVTYPE type;
    DWORD flags;
    std::function<void(D3DPRESENT_PARAMETERS&)> change;
    HRESULT expected;
    UINT adapter = 0;
    // This and the adapter come last with defaults, so that a row states them only when it departs
    // from them. A row that sets the focus window has to write the adapter as well.
    HWND focus = window();
};

void PrintTo(const CreationCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeviceCreation : public testing::TestWithParam<CreationCase> {};

TEST_P(DeviceCreation, ChecksItsArgumentsAsTheRuntimeDoes)
{
    const CreationCase& c = GetParam();
    Ref<IDirect3D9> d3d = sampleRuntime(c.sample);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS params = windowedParameters();
    c.change(params);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(d3d->CreateDevice(c.adapter, c.type, c.focus, c.flags, &params, &device), c.expected);
    // The pointer must be set exactly when creation succeeds; it starts as null, and a refused
    // call must leave it so.
    EXPECT_EQ(device == nullptr, FAILED(c.expected));
    if (device != nullptr) {
        // Zero references remain, so the new device holds no hidden reference to itself.
        EXPECT_EQ(device->Release(), 0u);
    }
}

const std::string modern = "modern_desktop.d3d9";
const auto unchanged = [](D3DPRESENT_PARAMETERS&) {};

std::function<void(D3DPRESENT_PARAMETERS&)> fullscreen(UINT width, UINT height, UINT refresh,
                                                       D3DFORMAT format = D3DFMT_A8R8G8B8)
{
    // Captures by copy, because the function runs when the test does, long after the arguments are
    // gone.
    return [=](D3DPRESENT_PARAMETERS& params) {
        params = fullscreenParameters(width, height, refresh);
        // Has to follow the assignment above, which replaces the whole structure, format included.
        params.BackBufferFormat = format;
    };
}

// Rows that differ in one point show where a rule lies. At 1024x768 a rate of 0 asks for the
// default and passes, while 70 is not listed and is refused. A present interval of two is refused
// in a window and accepted in full screen. The HAL device of reference_device.d3d9 is set up to
// fail with D3DERR_OUTOFVIDEOMEMORY, but bad flags still give D3DERR_INVALIDCALL, so the arguments
// are checked first.
INSTANTIATE_TEST_SUITE_P(
    Samples, DeviceCreation,
    testing::Values(
        CreationCase{"Windowed", modern, D3DDEVTYPE_HAL, hardwareFlags, unchanged, D3D_OK},
        CreationCase{"PureDevice", modern, D3DDEVTYPE_HAL, pureFlags, unchanged, D3D_OK},
        CreationCase{"SoftwareVertexProcessing", modern, D3DDEVTYPE_HAL, softwareFlags, unchanged, D3D_OK},
        CreationCase{"FullScreenInAListedMode", modern, D3DDEVTYPE_HAL, hardwareFlags, fullscreen(1024, 768, 85), D3D_OK},
        CreationCase{"FullScreenAtTheDefaultRate", modern, D3DDEVTYPE_HAL, hardwareFlags, fullscreen(1024, 768, 0),
                     D3D_OK},
        CreationCase{"FullScreenIn16Bit", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     fullscreen(1024, 768, 75, D3DFMT_R5G6B5), D3D_OK},
        CreationCase{"FullScreenAtAnUnlistedRate", modern, D3DDEVTYPE_HAL, hardwareFlags, fullscreen(1024, 768, 70),
                     D3DERR_INVALIDCALL},
        CreationCase{"FullScreenInAnUnlistedSize", modern, D3DDEVTYPE_HAL, hardwareFlags, fullscreen(1000, 700, 60),
                     D3DERR_INVALIDCALL},
        CreationCase{"FullScreenWithoutFocusWindow", modern, D3DDEVTYPE_HAL, hardwareFlags, fullscreen(1024, 768, 60),
                     D3DERR_INVALIDCALL, 0, nullptr},
        CreationCase{"WithoutAnyWindow", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) { p.hDeviceWindow = nullptr; }, D3DERR_INVALIDCALL, 0, nullptr},
        CreationCase{"UnknownAdapter", modern, D3DDEVTYPE_HAL, hardwareFlags, unchanged, D3DERR_INVALIDCALL, 1},
        CreationCase{"ReferenceDeviceNotInstalled", modern, D3DDEVTYPE_REF, hardwareFlags, unchanged,
                     D3DERR_NOTAVAILABLE},
        CreationCase{"NoVertexProcessing", modern, D3DDEVTYPE_HAL, D3DCREATE_MULTITHREADED, unchanged,
                     D3DERR_INVALIDCALL},
        CreationCase{"TwoKindsOfVertexProcessing", modern, D3DDEVTYPE_HAL,
                     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING, unchanged,
                     D3DERR_INVALIDCALL},
        CreationCase{"PureSoftwareDevice", modern, D3DDEVTYPE_HAL, softwareFlags | D3DCREATE_PUREDEVICE, unchanged,
                     D3DERR_INVALIDCALL},
        CreationCase{"WindowedWithARefreshRate", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) { p.FullScreen_RefreshRateInHz = 60; }, D3DERR_INVALIDCALL},
        CreationCase{"WindowedWithPresentIntervalTwo", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) { p.PresentationInterval = D3DPRESENT_INTERVAL_TWO; },
                     D3DERR_INVALIDCALL},
        CreationCase{"FullScreenWithPresentIntervalTwo", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) {
                         // The whole structure is replaced, so the interval must be set
                         // afterwards.
                         p = fullscreenParameters(1024, 768, 60);
                         p.PresentationInterval = D3DPRESENT_INTERVAL_TWO;
                     },
                     D3D_OK},
        CreationCase{"DepthFormatNotOffered", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_D32; }, D3DERR_INVALIDCALL},
        CreationCase{"TooManyBackBuffers", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 4; }, D3DERR_INVALIDCALL},
        CreationCase{"UnknownSwapEffect", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = static_cast<D3DSWAPEFFECT>(0); },
                     D3DERR_INVALIDCALL},
        CreationCase{"MultisampleWithinItsQualityLevels", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) {
                         p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
                         // Quality levels count from 0, so 1 is the second level and the highest
                         // that this sample accepts with four samples.
                         p.MultiSampleQuality = 1;
                     },
                     D3D_OK},
        CreationCase{"MultisampleBeyondItsQualityLevels", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) {
                         p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
                         // One past the highest level, with everything else as in the row before.
                         p.MultiSampleQuality = 2;
                     },
                     D3DERR_INVALIDCALL},
        CreationCase{"MultisampleWithADepthFormatThatRefusesIt", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) {
                         p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
                         // The default depth format goes with four samples in the rows above, so
                         // D16 is what causes the refusal.
                         p.AutoDepthStencilFormat = D3DFMT_D16;
                     },
                     D3DERR_INVALIDCALL},
        CreationCase{"MultisampleWithACopySwap", modern, D3DDEVTYPE_HAL, hardwareFlags,
                     [](D3DPRESENT_PARAMETERS& p) {
                         p.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
                         // In Direct3D 9 multisampling goes with the discard swap effect, so a
                         // copy swap is refused.
                         p.SwapEffect = D3DSWAPEFFECT_COPY;
                     },
                     D3DERR_INVALIDCALL},
        CreationCase{"SixteenBitDesktopInAWindow", "desktop_16bit.d3d9", D3DDEVTYPE_HAL, hardwareFlags, unchanged,
                     D3DERR_INVALIDCALL},
        CreationCase{"HardwareProcessingWithoutHardwareTransform", "two_adapters.d3d9", D3DDEVTYPE_HAL, hardwareFlags,
                     unchanged, D3DERR_INVALIDCALL},
        CreationCase{"SoftwareProcessingWithoutHardwareTransform", "two_adapters.d3d9", D3DDEVTYPE_HAL, softwareFlags,
                     unchanged, D3D_OK},
        CreationCase{"ReferenceDeviceOfTheSecondAdapter", "two_adapters.d3d9", D3DDEVTYPE_REF, hardwareFlags,
                     unchanged, D3D_OK, 1},
        CreationCase{"InjectedHardwareFailure", "reference_device.d3d9", D3DDEVTYPE_HAL, hardwareFlags, unchanged,
                     D3DERR_OUTOFVIDEOMEMORY},
        CreationCase{"InjectedFailureComesAfterTheArgumentChecks", "reference_device.d3d9", D3DDEVTYPE_HAL,
                     D3DCREATE_MULTITHREADED, unchanged, D3DERR_INVALIDCALL},
        CreationCase{"ReferenceFallBack", "reference_device.d3d9", D3DDEVTYPE_REF, hardwareFlags, unchanged, D3D_OK}),
    [](const testing::TestParamInfo<CreationCase>& info) { return info.param.name; });

TEST_F(DeviceTest, CompletesThePresentParametersLeftToTheRuntime)
{
    // Zero sizes, an unknown format and a back buffer count of 0 leave the choice to the runtime.
    D3DPRESENT_PARAMETERS params = windowedParameters(0, 0);
    params.BackBufferFormat = D3DFMT_UNKNOWN;
    params.BackBufferCount = 0;
    params.EnableAutoDepthStencil = FALSE;
    Ref<IDirect3DDevice9> device = createDevice(hardwareFlags, params);
    ASSERT_NE(device, nullptr);
    // Read from the device, because createDevice() passed on a copy of params that is gone by now.
    const D3DPRESENT_PARAMETERS used = d3d9_test::presentParameters(device.get());
    // The size comes out as 1920 by 1080, the format as X8R8G8B8 and the count of 0 as one back
    // buffer.
    EXPECT_EQ(used.BackBufferWidth, 1920u);
    EXPECT_EQ(used.BackBufferHeight, 1080u);
    EXPECT_EQ(used.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(used.BackBufferCount, 1u);
    EXPECT_EQ(d3d9_test::focusWindow(device.get()), window());
    EXPECT_EQ(d3d9_test::behaviorFlags(device.get()), hardwareFlags);
    // Without a depth buffer the depth test starts off.
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_ZENABLE), D3DZB_FALSE);
}

TEST_F(DeviceTest, StartsWithTheRuntimeDefaults)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    // The device has a depth buffer this time, so the depth test starts on, unlike in the test
    // above.
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_ZENABLE), D3DZB_TRUE);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_SHADEMODE), D3DSHADE_GOURAUD);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_ALPHAFUNC), D3DCMP_ALWAYS);
    // One bit for each of red, green, blue and alpha: all four channels are written.
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_COLORWRITEENABLE), 0xFu);
    // Render states are DWORDs, so a float travels as its bits; 0x3F800000 is 1.0f.
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_POINTSIZE), 0x3F800000u);
    EXPECT_EQ(d3d9_test::textureStageState(d, 0, D3DTSS_COLOROP), D3DTOP_MODULATE);
    // Stage 0 modulates and stage 1 is disabled, which ends the texture cascade after the first
    // stage.
    EXPECT_EQ(d3d9_test::textureStageState(d, 1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    // A stage starts out with the texture coordinates of its own number.
    EXPECT_EQ(d3d9_test::textureStageState(d, 2, D3DTSS_TEXCOORDINDEX), 2u);
    EXPECT_EQ(d3d9_test::samplerState(d, 0, D3DSAMP_MIPFILTER), D3DTEXF_NONE);
    EXPECT_EQ(d3d9_test::samplerState(d, 2, D3DSAMP_MAXANISOTROPY), 1u);
    const D3DMATRIX world = d3d9_test::transform(d, D3DTS_WORLD);
    // Samples of an identity matrix: ones on the diagonal, a zero beside it.
    EXPECT_EQ(world.m[0][0], 1.0f);
    EXPECT_EQ(world.m[0][1], 0.0f);
    EXPECT_EQ(world.m[3][3], 1.0f);
}

TEST_F(DeviceTest, KeepsTheStatesItIsGiven)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    ASSERT_EQ(d->SetRenderState(D3DRS_ALPHAREF, 0x21), D3D_OK);
    ASSERT_EQ(d->SetTextureStageState(2, D3DTSS_ALPHAARG0, D3DTA_TEXTURE), D3D_OK);
    // The bits of -1.0f, handed over unconverted, so they must come back unchanged.
    ASSERT_EQ(d->SetSamplerState(1, D3DSAMP_MIPMAPLODBIAS, 0xBF800000), D3D_OK);
    // Vertex texture samplers are numbered from 257, far beyond the pixel samplers 0 to 15, so the
    // device has to map them to places of their own.
    ASSERT_EQ(d->SetSamplerState(D3DVERTEXTEXTURESAMPLER0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);

    DWORD value = 0;
    ASSERT_EQ(d->GetRenderState(D3DRS_ALPHAREF, &value), D3D_OK);
    EXPECT_EQ(value, 0x21u);
    ASSERT_EQ(d->GetTextureStageState(2, D3DTSS_ALPHAARG0, &value), D3D_OK);
    EXPECT_EQ(value, D3DTA_TEXTURE);
    ASSERT_EQ(d->GetSamplerState(1, D3DSAMP_MIPMAPLODBIAS, &value), D3D_OK);
    EXPECT_EQ(value, 0xBF800000u);
    EXPECT_EQ(d3d9_test::samplerState(d, 0, D3DSAMP_MIPMAPLODBIAS), 0u); // other samplers untouched
    EXPECT_EQ(d3d9_test::samplerState(d, D3DVERTEXTEXTURESAMPLER0, D3DSAMP_MAGFILTER), D3DTEXF_LINEAR);

    D3DMATRIX matrix{};
    // Sixteen different values from 0 to 7.5, so that swapped rows and columns would show in the
    // comparison.
    for (int i = 0; i < 16; ++i)
        matrix.m[i / 4][i % 4] = static_cast<float>(i) * 0.5f;
    ASSERT_EQ(d->SetTransform(D3DTS_WORLD, &matrix), D3D_OK);
    D3DMATRIX read{};
    ASSERT_EQ(d->GetTransform(D3DTS_WORLD, &read), D3D_OK);
    // The structure holds nothing but floats and has no padding, so comparing its bytes is exact.
    EXPECT_EQ(std::memcmp(&read, &matrix, sizeof matrix), 0);
    ASSERT_EQ(d->GetTransform(D3DTS_VIEW, &read), D3D_OK);
    // The matrix set above has 0.5 at this place, so a 0 shows that the view transform was not
    // changed along with the world transform.
    EXPECT_EQ(read.m[0][1], 0.0f);

    const D3DMATERIAL9 material{{1, 0.5f, 0.25f, 1}, {0.1f, 0.1f, 0.1f, 1}, {}, {}, 8};
    ASSERT_EQ(d->SetMaterial(&material), D3D_OK);
    D3DMATERIAL9 readMaterial{};
    ASSERT_EQ(d->GetMaterial(&readMaterial), D3D_OK);
    EXPECT_EQ(std::memcmp(&readMaterial, &material, sizeof material), 0);
}

TEST_F(DeviceTest, RefusesStatesTheRuntimeDoesNotKnow)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    DWORD value = 0;
    D3DMATRIX matrix{};
    // Zero lies before the first render state, 210 just after the last, and 0x7FFFFFFF far
    // outside, where a table indexed without a check would be overrun.
    EXPECT_EQ(d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(0), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(210), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(0x7FFFFFFF), 1), D3DERR_INVALIDCALL);
    // Texture stages run from 0 to 7.
    EXPECT_EQ(d->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
    // The number 12 falls into a gap in the enumeration, so comparing with the highest value alone
    // would let it through.
    EXPECT_EQ(d->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(12), 1), D3DERR_INVALIDCALL);
    // Pixel samplers end at 15. The number 261 below is one past the last vertex sampler, 260, and
    // 14 is one past the last sampler state.
    EXPECT_EQ(d->SetSamplerState(16, D3DSAMP_ADDRESSU, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->GetSamplerState(261, D3DSAMP_ADDRESSU, &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->GetSamplerState(0, D3DSAMP_ADDRESSU, nullptr), D3DERR_INVALIDCALL);
    // The number 4 lies in the gap between the projection transform, 3, and the first texture
    // transform, 16.
    EXPECT_EQ(d->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(4), &matrix), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetMaterial(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, PureDeviceKeepsStatesButCannotReadThemBack)
{
    Ref<IDirect3DDevice9> device = createDevice(pureFlags);
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    // Setting works on a pure device; it is the Get calls that are refused.
    ASSERT_EQ(d->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 3), D3D_OK);
    DWORD value = 0;
    D3DMATRIX matrix{};
    D3DMATERIAL9 material{};
    // The arguments are all valid here, so the refusals come from the pure flag alone.
    EXPECT_EQ(d->GetSamplerState(0, D3DSAMP_MAXANISOTROPY, &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->GetRenderState(D3DRS_ZENABLE, &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->GetTextureStageState(0, D3DTSS_COLOROP, &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->GetTransform(D3DTS_WORLD, &matrix), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->GetMaterial(&material), D3DERR_INVALIDCALL);
    // Read past the interface, this shows that the value was stored all the same.
    EXPECT_EQ(d3d9_test::samplerState(d, 0, D3DSAMP_MAXANISOTROPY), 3u);
}

TEST_F(DeviceTest, ResetTakesTheNewParametersAndRestoresTheDefaults)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    // Lighting starts as TRUE, so this makes the return to the default visible after the reset.
    ASSERT_EQ(d->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    // Left open across the reset. BeginScene is refused inside an open scene, so the one further
    // down works only if the reset has closed this one.
    ASSERT_EQ(d->BeginScene(), D3D_OK);

    D3DPRESENT_PARAMETERS params = fullscreenParameters(1280, 1024, 75);
    ASSERT_EQ(d->Reset(&params), D3D_OK);
    // The count is that of completed resets; creating the device does not add to it.
    EXPECT_EQ(d3d9_test::resetCount(d), 1u);
    EXPECT_EQ(d3d9_test::presentParameters(d).BackBufferWidth, 1280u);
    EXPECT_EQ(d3d9_test::presentParameters(d).Windowed, FALSE);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
    EXPECT_EQ(d->BeginScene(), D3D_OK); // the scene of before the reset is gone
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
}

TEST_F(DeviceTest, ResetFailsWhileDefaultPoolResourcesExist)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    IDirect3DSurface9* scratch = nullptr;
    IDirect3DSurface9* system = nullptr;
    IDirect3DSurface9* video = nullptr;
    // One surface in each of three pools, of which just the one in the default pool stands in the
    // way of a reset.
    ASSERT_EQ(d->CreateOffscreenPlainSurface(64, 64, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &scratch, nullptr), D3D_OK);
    ASSERT_EQ(d->CreateOffscreenPlainSurface(64, 64, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system, nullptr), D3D_OK);
    ASSERT_EQ(d->CreateOffscreenPlainSurface(64, 64, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &video, nullptr), D3D_OK);

    D3DPRESENT_PARAMETERS params = windowedParameters();
    // The parameters are good, so the surface in the default pool is the reason. The failed
    // attempt also takes a working device out of service.
    EXPECT_EQ(d->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Present reports the device as lost, while TestCooperativeLevel tells the caller that a reset
    // is what it waits for.
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);

    // The count must reach zero, since a surface that is still referenced would block the next
    // reset too.
    EXPECT_EQ(video->Release(), 0u);
    EXPECT_EQ(d->Reset(&params), D3D_OK); // the other pools survive a reset
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    // No references beyond the test's own: the resets did not keep or drop any.
    EXPECT_EQ(scratch->Release(), 0u);
    EXPECT_EQ(system->Release(), 0u);
}

TEST_F(DeviceTest, ResetWithBadParametersLeavesTheDeviceNotReset)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    // A full-screen size that the sample does not list, so the parameters themselves are refused.
    D3DPRESENT_PARAMETERS params = fullscreenParameters(1000, 700, 60);
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(nullptr), D3DERR_INVALIDCALL);
    // Neither of the two refused resets counts.
    EXPECT_EQ(d3d9_test::resetCount(device.get()), 0u);
    // The device still has the parameters it was created with; those of the refused reset were not
    // taken over.
    EXPECT_EQ(d3d9_test::presentParameters(device.get()).BackBufferWidth, 800u);
}

TEST_F(DeviceTest, LostDeviceWaitsForItsDisplayThenForAReset)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    // The first of the two presents counted at the end.
    ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    d3d9_test::loseDevice(d);
    D3DPRESENT_PARAMETERS params = windowedParameters();
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // While the display is gone even good parameters do not help, and the code says lost instead
    // of invalid.
    EXPECT_EQ(d->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(d->SetRenderState(D3DRS_FOGENABLE, TRUE), D3D_OK); // state calls go on while lost

    d3d9_test::regainDevice(d);
    // Getting the display back is not enough: the device moves from lost to not reset, and
    // presenting still fails until a reset has succeeded.
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(d->Reset(&params), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // One present before the loss and one after the reset; the two that failed in between are not
    // counted.
    EXPECT_EQ(d3d9_test::presentCount(d), 2u);
}

TEST_F(DeviceTest, InjectedFailuresHitTheNextCallOnly)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    D3DPRESENT_PARAMETERS params = windowedParameters();
    // Both failures are armed together, one for each kind of call, so the failing reset leaves the
    // one for Present in place.
    d3d9_test::failNextCall(d, d3d9_test::Call::Reset, E_OUTOFMEMORY);
    d3d9_test::failNextCall(d, d3d9_test::Call::Present, D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(d->Reset(&params), E_OUTOFMEMORY);
    // An injected reset failure has the same effect as a real one: the device needs another reset.
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(d->Reset(&params), D3D_OK);
    // The successful reset before this did not clear the failure armed for Present.
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The failed present is not counted.
    EXPECT_EQ(d3d9_test::presentCount(d), 1u);
}

TEST_F(DeviceTest, PresentAndTheSceneBracket)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DDevice9* d = device.get();
    const RECT rect{0, 0, 10, 10};
    EXPECT_EQ(d->Present(&rect, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL); // only a copy swap takes rectangles
    // No scene is open yet, so there is none to end.
    EXPECT_EQ(d->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->BeginScene(), D3D_OK);
    // Scenes do not nest; the refused call leaves the first one open, and the EndScene after it
    // still works.
    EXPECT_EQ(d->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->EndScene(), D3D_OK);
    // The refused present is not counted.
    EXPECT_EQ(d3d9_test::presentCount(d), 0u);
}

TEST_F(DeviceTest, CapsAreThoseOfItsDeviceType)
{
    Ref<IDirect3DDevice9> device = createDevice();
    ASSERT_NE(device, nullptr);
    D3DCAPS9 caps{};
    D3DCAPS9 expected{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    // Asked of the runtime for the adapter and device type that createDevice() uses, since the
    // caps differ between device types.
    ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &expected), D3D_OK);
    // Compares the whole structure, so a field that the device filled in differently would show.
    EXPECT_EQ(std::memcmp(&caps, &expected, sizeof caps), 0);
    EXPECT_EQ(device->GetDeviceCaps(nullptr), D3DERR_INVALIDCALL);
}

} // namespace
