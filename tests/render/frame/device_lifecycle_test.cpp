// The renderer's device sequences: what a reset lets go of and makes again, the scene across a
// reset and across devices, the gamma ramp given back, and the order where it shows.

#include "render/device/render_device.h"
#include "render/geometry/index_pools.h"
#include "render/geometry/vertex_pools.h"
#include "render/resources/texture.h"
#include "render/resources/texture_manager.h"
#include "render/resources/texture_targets.h"
#include "tests/render/frame/frame_fixture.h"

#include <functional>

namespace {

using namespace render_testing;

// Runs a check whenever the device layer runs its reset callbacks, for the object's lifetime.
class ResetProbe {
public:
    explicit ResetProbe(std::function<void()> check)
    {
        // The callback is a plain function without an argument, so the check is kept in a static.
        // That allows one probe at a time, and the check must be in place before the callback can
        // run.
        current() = std::move(check);
        Render::addResetCallback(&run);
    }
    ~ResetProbe()
    {
        // Unregistered first: a callback run after the check is cleared would call an empty
        // function.
        Render::removeResetCallback(&run);
        current() = nullptr;
    }
    ResetProbe(const ResetProbe&) = delete;
    ResetProbe& operator=(const ResetProbe&) = delete;

private:
    static std::function<void()>& current()
    {
        static std::function<void()> check;
        return check;
    }
    static void run() { current()(); }
};

// Holds a render target texture and two dynamic pools across a reset. Direct3D 9 refuses a Reset
// while resources of the default pool remain, so its success also speaks for their release.
TEST_F(FrameTest, ResetLetsGoOfTheDefaultPoolAndMakesItAgainBeforeTheCallbacks)
{
    ResourceMgr& manager = *Render::getTextureManager();
    const SharedPtr<CTexture> target = manager.getTexture(
        "shadow", SharedPtr<CTexture>(new CTexture(32, 16, FMT_RGBA, D3DUSAGE_RENDERTARGET, 0)), true);
    ASSERT_TRUE(target->isLoaded());
    VertexPool* vertices = VertexPools::allocDynamic(VertexPools::getBuiltinLayout(0));
    IndexPool* indices = IndexPools::allocDynamic();
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    ASSERT_TRUE(Render::setRenderTarget(target.get(), 0));
    ASSERT_TRUE(Render::setDepthFor(Render::currentTarget));
    ASSERT_TRUE(Render::setRenderTarget(Render::backBufferTarget, 0));

    int callbacks = 0;
    bool textureBack = false;
    bool buffersBack = false;
    {
        // The state is noted inside the callback. Looked at after the reset, everything would be
        // back whatever the order had been.
        const ResetProbe probe([&] {
            ++callbacks;
            textureBack = target->isLoaded();
            buffersBack = vertices->buffer->buffer != nullptr && indices->buffer->buffer != nullptr;
        });
        EXPECT_EQ(resetDevice(), D3D_OK);
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(textureBack);
    EXPECT_TRUE(buffersBack);
    EXPECT_EQ(d3d9_test::resetCount(g_d3dDevice), 1u);
    EXPECT_EQ(Render::getBackBufferWidth(), 64u);

    VertexPools::releasePool(vertices);
    IndexPools::releasePool(indices);
}

TEST_F(FrameTest, CreationRunsTheCallbacksWithTexturesReadyAndBeforeTheInstanceStream)
{
    // SetUp has already made a device, so it goes first; the probe must be registered before the
    // creation it watches.
    destroyDevice();
    bool managerReady = false;
    unsigned locksSeen = 0;
    {
        const ResetProbe probe([&] {
            managerReady = Render::getTextureManager() != nullptr;
            // The lock count is taken at the moment of the callback. Zero here and more after
            // creation means that the first buffer was filled once the callbacks had run.
            locksSeen = d3d9_test::drawCounters(g_d3dDevice).locks;
        });
        createDevice();
    }
    EXPECT_TRUE(managerReady);
    EXPECT_EQ(locksSeen, 0u);
    EXPECT_GT(d3d9_test::drawCounters(g_d3dDevice).locks, locksSeen);
}

struct ResetSceneCase {
    const char* name;
    bool sceneOpen;
};

void PrintTo(const ResetSceneCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResetSceneTest : public FrameTest, public testing::WithParamInterface<ResetSceneCase> {};

TEST_P(ResetSceneTest, ResetKeepsTheFramesSceneAsItWas)
{
    if (GetParam().sceneOpen) {
        // The first frame on a new device only begins a scene, so this opens one and leaves the
        // present count at 0.
        ASSERT_EQ(Render::presentScene(), 1);
    }
    ASSERT_EQ(resetDevice(), D3D_OK);
    // The question leaves the scene as it found it, so the frame below still meets the state the
    // reset left.
    EXPECT_EQ(deviceInScene(g_d3dDevice), GetParam().sceneOpen);

    // An open scene is presented by the next frame; a closed one is only begun.
    EXPECT_EQ(Render::presentScene(), 1);
    EXPECT_EQ(d3d9_test::presentCount(g_d3dDevice), GetParam().sceneOpen ? 1u : 0u);
    EXPECT_TRUE(deviceInScene(g_d3dDevice));
}

INSTANTIATE_TEST_SUITE_P(Scenes, ResetSceneTest,
                         testing::Values(ResetSceneCase{"Open", true}, ResetSceneCase{"Closed", false}),
                         [](const testing::TestParamInfo<ResetSceneCase>& info) { return info.param.name; });

// Two frames leave the old device with an open scene and one present. If the renderer carried that
// scene over, the new device's first frame would present and its count would be 1.
TEST_F(FrameTest, NextDevicesFirstFrameOnlyBeginsAScene)
{
    ASSERT_EQ(Render::presentScene(), 1);
    ASSERT_EQ(Render::presentScene(), 1);
    destroyDevice();
    createDevice();

    EXPECT_EQ(Render::presentScene(), 1);
    EXPECT_EQ(d3d9_test::presentCount(g_d3dDevice), 0u);
    EXPECT_TRUE(deviceInScene(g_d3dDevice));
}

// Each channel gets a curve of its own, so that a mixed-up channel shows: with i * 200, entry 10
// is 2000 in red, 1000 in green and 63535 in blue.
D3DGAMMARAMP rampOf(WORD (*entry)(int))
{
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = entry(i);
        ramp.green[i] = static_cast<WORD>(entry(i) / 2);
        ramp.blue[i] = static_cast<WORD>(65535 - entry(i));
    }
    return ramp;
}

bool sameRamp(const D3DGAMMARAMP& a, const D3DGAMMARAMP& b)
{
    return std::equal(std::begin(a.red), std::end(a.red), std::begin(b.red)) &&
           std::equal(std::begin(a.green), std::end(a.green), std::begin(b.green)) &&
           std::equal(std::begin(a.blue), std::end(a.blue), std::begin(b.blue));
}

TEST_F(FrameTest, DestructionGivesBackTheRampInForceAtCreation)
{
    destroyDevice();
    // Not createDevice, which would run the creation sequence at once: the ramp has to be set
    // between the device and that sequence.
    device.emplace();
    ASSERT_TRUE(device->ready());
    const D3DGAMMARAMP before = rampOf([](int i) { return static_cast<WORD>(i * 200); });
    g_d3dDevice->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &before);

    Render::onDeviceCreated();
    // Two changes, so that a ramp saved at the latest change instead of at creation would fail the
    // last comparison.
    Render::setContrast(2.0f);
    Render::setContrast(1.0f);
    D3DGAMMARAMP during{};
    g_d3dDevice->GetGammaRamp(0, &during);
    EXPECT_FALSE(sameRamp(during, before));
    // Called without destroyDevice, because the device must still be there for its ramp to be
    // read. The release below then leaves TearDown nothing to do.
    Render::onDeviceDestroyed();

    D3DGAMMARAMP after{};
    g_d3dDevice->GetGammaRamp(0, &after);
    EXPECT_TRUE(sameRamp(after, before));
    device.reset();
}

} // namespace
