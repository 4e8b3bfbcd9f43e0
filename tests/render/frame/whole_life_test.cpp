// The renderer over a whole life of the framework's device, on the demo data: created, three
// frames, a reset, three frames, destroyed, and everything it took given back.

#include "core/string_utils.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "render/device/render_device.h"
#include "render/effects/compile/shader_cache.h"
#include "render/frame/render_frame.h"
#include "tests/core/log_capture.h"
#include "tests/d3dapp/framework_fixture.h"
#include "tests/render/frame/demo_scene.h"
#include "tests/render/support/cache_records.h"
#include "tests/render/support/demo_data.h"

#include <cstring>

namespace {

using namespace render_testing;

// Records of the shader cache file; a file that does not end with a whole record counts none.
std::size_t recordCount(const std::string& file)
{
    const auto records = cacheRecords(file);
    EXPECT_TRUE(records.has_value());
    return records ? records->size() : 0;
}

bool sameRamp(const D3DGAMMARAMP& a, const D3DGAMMARAMP& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class WholeLifeTest : public framework_testing::FrameworkTest {
protected:
    // One life of the device with the scene drawn in it; the gamma ramp of the desktop stands for
    // the one in force before the device.
    void live()
    {
        ASSERT_EQ(attach(framework_testing::runtimeSample("modern_desktop.d3d9")), S_OK);
        g_d3dDevice->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &desktopRamp);
        Render::onDeviceCreated();
        {
            DemoScene scene;
            ASSERT_TRUE(scene.build());
            frames(scene);
            Render::beforeReset();
            ASSERT_EQ(app->resetDevice(), S_OK);
            Render::afterReset();
            Render::setBrightness(0.25f);
            frames(scene);
            Render::setBrightness(0.0f);
        }
        Render::onDeviceDestroyed();
        D3DGAMMARAMP after{};
        g_d3dDevice->GetGammaRamp(0, &after);
        EXPECT_TRUE(sameRamp(after, desktopRamp));
        app->destroyDevice();
    }

    void frames(DemoScene& scene)
    {
        for (int frame = 0; frame < 3; ++frame) {
            const unsigned drawsBefore = d3d9_test::drawCounters(g_d3dDevice).draws;
            scene.drawFrame();
            drawsPerFrame = d3d9_test::drawCounters(g_d3dDevice).draws - drawsBefore;
            ASSERT_EQ(Render::presentScene(), 1);
        }
    }

    std::vector<std::string> logLinesWith(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    LogCapture log;
    DemoData data;
    D3DGAMMARAMP desktopRamp = [] {
        D3DGAMMARAMP ramp;
        for (int i = 0; i < 256; ++i)
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(i * 240);
        return ramp;
    }();
    std::size_t drawsPerFrame = 0;
};

TEST_F(WholeLifeTest, SceneLivesThroughAResetAndGivesEverythingBack)
{
    ASSERT_TRUE(data.mounted());
    d3dx9_test::resetCounts();
    live();
    const unsigned compiled = d3dx9_test::compilations();
    EXPECT_GT(compiled, 0u);
    // The shadow and the opaque pass draw each group of equal draws with one instanced call.
    EXPECT_EQ(drawsPerFrame, 2 * DemoScene::groupCount);
    EXPECT_EQ(recordCount(data.gameFolder().read("Data/shaders.cache")), compiled);

    d3dx9_test::resetCounts();
    live();
    EXPECT_EQ(d3dx9_test::compilations(), 0u);
    EXPECT_EQ(recordCount(data.gameFolder().read("Data/shaders.cache")), compiled);

    EXPECT_EQ(logLinesWith("not cleared"), std::vector<std::string>{});
    EXPECT_EQ(logLinesWith("not released"), std::vector<std::string>{});
    EXPECT_EQ(logLinesWith("ERROR"), std::vector<std::string>{});
}

} // namespace
