// The device layer on its own: gamma ramp, capabilities, targets, viewport, textures and callbacks.

#include "render/device/render_device.h"
#include "render/resources/texture.h"
#include "render/resources/texture_targets.h"
#include "tests/render/support/render_fixture.h"

#include <utility>

namespace {

using namespace render_testing;

// Written to D3DRS_POINTSIZE, this code is the known switch for instancing on shader model 2
// hardware that needs it.
constexpr DWORD instValue = MAKEFOURCC('I', 'N', 'S', 'T');

class DeviceLayerTest : public testing::Test {
protected:
    // The destructor's body runs before the members go, so the surfaces are released while the
    // device still exists. The log is declared first and so outlives the device.
    ~DeviceLayerTest() override { Render::releaseSurfaces(); }

    LogCapture log;
    DeviceGlobals device;
};

struct GammaRow {
    float contrast;
    float brightness;
    int index;
    WORD entry;
};

TEST_F(DeviceLayerTest, GammaRampFollowsContrastAndBrightness)
{
    // Full brightness adds half the range: entry 127 is 127 * 257 + 32767.5, cut to 65406, while
    // entry 128 would pass 65535 and is clamped. Contrast 0 squeezes the ramp into the middle
    // half, 16383 to 49151; contrast 2 steepens it until both ends clamp.
    const GammaRow rows[] = {
        {1, 1, 127, 65406}, {1, 1, 128, 65535}, {1, 1, 255, 65535}, {0, 0, 0, 16383},
        {0, 0, 255, 49151}, {2, 0, 0, 0}, {2, 0, 42, 0}, {2, 0, 213, 65535},
    };
    for (const GammaRow& row : rows) {
        Render::setContrast(row.contrast);
        Render::setBrightness(row.brightness);
        // The ramp is read straight after the setters, so each of them must have reached the
        // device without a refresh in between.
        D3DGAMMARAMP ramp{};
        g_d3dDevice->GetGammaRamp(0, &ramp);
        EXPECT_EQ(ramp.red[row.index], row.entry) << row.contrast << " " << row.brightness << " " << row.index;
        EXPECT_EQ(ramp.blue[row.index], row.entry);
    }
    // Contrast 1 with brightness 0 is the identity ramp, checked entry by entry below.
    Render::setContrast(1);
    Render::setBrightness(0);
    EXPECT_EQ(Render::getContrast(), 1.0f);
    // The truncation of float intermediates leaves some entries of the identity one below 257 * i.
    D3DGAMMARAMP identity{};
    g_d3dDevice->GetGammaRamp(0, &identity);
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR(identity.green[i], 257 * i, 1) << i;
    EXPECT_EQ(identity.green[255], 65535);
}

// What refreshDeviceState should conclude from one sample device. pointSizeSwitched tells whether
// it also left the instancing code in D3DRS_POINTSIZE.
struct CapsCase {
    const char* sample;
    DWORD flags;
    bool instancing;
    bool pointSizeSwitched;
    bool depthTextures;
};

TEST(DeviceLayerCaps, InstancingAndDepthTexturesFromTheCaps)
{
    // Instancing comes in two ways: the first device has it without the switch, the second only
    // through the point size state. The third has none, yet still offers depth textures, so the
    // answers are independent.
    const CapsCase cases[] = {
        {"modern_desktop.d3d9", D3DCREATE_HARDWARE_VERTEXPROCESSING, true, false, true},
        {"instancing_shader2.d3d9", D3DCREATE_HARDWARE_VERTEXPROCESSING, true, true, false},
        {"two_adapters.d3d9", D3DCREATE_SOFTWARE_VERTEXPROCESSING, false, false, true},
    };
    for (const CapsCase& c : cases) {
        SCOPED_TRACE(c.sample);
        DeviceGlobals device(c.sample, c.flags);
        ASSERT_TRUE(device.ready());
        Render::refreshDeviceState();
        EXPECT_EQ(Render::isInstancingSupported(), c.instancing);
        EXPECT_EQ(d3d9_test::renderState(g_d3dDevice, D3DRS_POINTSIZE) == instValue, c.pointSizeSwitched);
        EXPECT_EQ(Render::isDepthTextureSupported(), c.depthTextures);
        EXPECT_EQ(Render::getBackBufferWidth(), 64u);
        // Released inside the loop, since this case's device ends with the iteration.
        Render::releaseSurfaces();
    }
}

TEST_F(DeviceLayerTest, SurfacesThatCannotBeReadAreLoggedAndAMissingDepthSurfaceIsNot)
{
    const struct {
        d3d9_test::Call call;
        std::vector<std::string> lines;
    } cases[] = {
        {d3d9_test::Call::GetRenderTarget, {"Can't get the back buffer"}},
        {d3d9_test::Call::GetDepthStencilSurface, {"Can't get the depth-stencil surface"}},
    };
    for (const auto& c : cases) {
        // Only the next such call fails, so each refresh should add exactly one line. Counting the
        // messages beforehand keeps the earlier case's line out of the comparison.
        d3d9_test::failNextCall(g_d3dDevice, c.call, D3DERR_INVALIDCALL);
        const std::size_t before = log.messages().size();
        Render::refreshDeviceState();
        const std::vector<std::string> messages = log.messages();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + std::ptrdiff_t(before), messages.end()), c.lines);
        Render::releaseSurfaces();
    }

    // A device may have no depth surface at all. That is a valid state, not a failure: nothing is
    // logged and the back buffer is still fetched.
    g_d3dDevice->SetDepthStencilSurface(nullptr);
    const std::size_t before = log.messages().size();
    Render::refreshDeviceState();
    EXPECT_EQ(log.messages().size(), before);
    EXPECT_NE(Render::getBackBufferSurface(), nullptr);
}

TEST_F(DeviceLayerTest, TargetsThatAreNoLoaded2DTexturesAreRefusedWithoutADeviceCall)
{
    Render::refreshDeviceState();
    CTexture unloaded(16, 16, FMT_RGBA, D3DUSAGE_RENDERTARGET, 0);
    EXPECT_FALSE(Render::setRenderTarget(&unloaded, 0));
    // currentTarget stands for whatever is bound, so it can't be bound itself. setDepthFor does
    // accept it, further down, to match the depth surface to the bound target.
    EXPECT_FALSE(Render::setRenderTarget(Render::currentTarget, 0));
    EXPECT_FALSE(Render::setDepthFor(&unloaded));

    CTexture target(16, 16, FMT_RGBA, D3DUSAGE_RENDERTARGET, 0);
    target.load();
    ASSERT_TRUE(Render::setRenderTarget(&target, 0));
    // Binding a target also sets the viewport to its size, here 16 in place of the back buffer's
    // 64.
    EXPECT_EQ(d3d9_test::viewport(g_d3dDevice).Width, 16u);
    ASSERT_TRUE(Render::setDepthFor(Render::currentTarget));
    IDirect3DSurface9* sized = d3d9_test::depthStencilSurface(g_d3dDevice);
    ASSERT_NE(sized, nullptr);
    D3DSURFACE_DESC desc{};
    sized->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_TRUE(Render::setRenderTarget(Render::backBufferTarget, 0));
    EXPECT_TRUE(Render::setDepthFor(Render::backBufferTarget));
    EXPECT_EQ(d3d9_test::renderTarget(g_d3dDevice, 0), Render::getBackBufferSurface());

    EXPECT_EQ(Render::setTexture(2, &target), D3D_OK);
    EXPECT_EQ(d3d9_test::texture(g_d3dDevice, 2), target.getD3DTexture());
    // The back buffer is no texture to sample from, so passing it empties the stage and still
    // reports success.
    EXPECT_EQ(Render::setTexture(2, Render::backBufferTarget), D3D_OK);
    EXPECT_EQ(d3d9_test::texture(g_d3dDevice, 2), nullptr);
    d3d9_test::setRecording(g_d3dDevice, true);
    EXPECT_EQ(Render::clear(0xFF00FF00, D3DCLEAR_TARGET), D3D_OK);
    ASSERT_EQ(d3d9_test::clears(g_d3dDevice).size(), 1u);
    // Only the colour is cleared, but the depth value handed to the device is still 1, the far
    // end.
    EXPECT_EQ(d3d9_test::clears(g_d3dDevice)[0].z, 1.0f);
}

TEST_F(DeviceLayerTest, DepthSurfacesOnePerSizeUpToSixteen)
{
    Render::refreshDeviceState();
    IDirect3DSurface9* created[17] = {};
    // The widths run from 1 to 17 at one height, so no two surfaces share a size. They serve only
    // to carry a size, one more than the layer will keep.
    for (UINT i = 0; i < 17; ++i)
        ASSERT_EQ(g_d3dDevice->CreateOffscreenPlainSurface(i + 1, 4, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &created[i],
                                                          nullptr),
                  D3D_OK);
    IDirect3DSurface9* first = Render::depthSurfaceFor(created[0]);
    ASSERT_NE(first, nullptr);
    // A size seen before gets the same surface back and takes no new place.
    EXPECT_EQ(Render::depthSurfaceFor(created[0]), first);
    for (UINT i = 1; i < 16; ++i)
        EXPECT_NE(Render::depthSurfaceFor(created[i]), nullptr);
    EXPECT_EQ(Render::depthSurfaceFor(created[16]), nullptr);
    // The second refusal is silent: the log below holds one line for both.
    EXPECT_EQ(Render::depthSurfaceFor(created[16]), nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Too many depth surface sizes"});
    for (IDirect3DSurface9* surface : created)
        surface->Release();
}

TEST_F(DeviceLayerTest, ViewportRoundTrips)
{
    const Render::Viewport view{1, 2, 30, 20, 0.0f, 0.5f};
    ASSERT_TRUE(Render::setViewport(&view));
    Render::Viewport read{};
    ASSERT_TRUE(Render::getViewport(&read));
    EXPECT_EQ(read.height, 20u);
    EXPECT_EQ(read.maxZ, 0.5f);
}

TEST(DeviceLayerPure, GetViewportFailsAndZeroesTheRecord)
{
    // A pure device doesn't answer most state queries, GetViewport among them. The nines in the
    // record show that a failed read overwrites it with zeros rather than leaving old values.
    DeviceGlobals device("modern_desktop.d3d9", D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
    ASSERT_TRUE(device.ready());
    Render::Viewport read{9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(Render::getViewport(&read));
    EXPECT_EQ(read.width, 0u);
    EXPECT_EQ(read.maxZ, 0.0f);
}

TEST_F(DeviceLayerTest, CheckDeviceMapsTheCooperativeLevel)
{
    EXPECT_EQ(Render::checkDevice(), 1);
    d3d9_test::loseDevice(g_d3dDevice);
    EXPECT_EQ(Render::checkDevice(), 0);
    d3d9_test::regainDevice(g_d3dDevice);
    // A regained device gives 2, not 1: Direct3D wants it reset before it can draw again.
    EXPECT_EQ(Render::checkDevice(), 2);
}

int calls = 0;
// Each N makes a separate function with its own address, which gives the test many distinct
// callbacks that all add to one counter.
template <int N>
void callback()
{
    ++calls;
}

template <int... N>
std::vector<Render::ResetCallback> callbacks(std::integer_sequence<int, N...>)
{
    return {&callback<N>...};
}

TEST_F(DeviceLayerTest, ResetCallbacksAreKeptOnceAndRefusedPastSixtyFour)
{
    // Sixty-five callbacks, one past the limit.
    const std::vector<Render::ResetCallback> all = callbacks(std::make_integer_sequence<int, 65>());
    Render::ResetCallbackNode* first = Render::addResetCallback(all[0]);
    // Adding a callback twice returns the node it already has, so it takes one place and runs once
    // per refresh.
    EXPECT_EQ(Render::addResetCallback(all[0]), first);
    // Not registered yet: removing it must change nothing, and the loop below can still add it.
    Render::removeResetCallback(all[1]);
    for (std::size_t i = 1; i < 64; ++i)
        EXPECT_NE(Render::addResetCallback(all[i]), nullptr);
    EXPECT_EQ(Render::addResetCallback(all[64]), nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Too many reset callbacks"});
    calls = 0;
    Render::refreshDeviceState();
    // One call for each kept callback; neither the repeated first nor the refused last adds to the
    // count.
    EXPECT_EQ(calls, 64);
    // The list includes the refused callback, whose removal has nothing to take out.
    for (Render::ResetCallback each : all)
        Render::removeResetCallback(each);
    calls = 0;
    Render::releaseSurfaces();
    Render::refreshDeviceState();
    EXPECT_EQ(calls, 0);
}

} // namespace
