// The renderer over a long life: once warmed up, a thousand frames of the demo scene, with resets
// among them, leave the process holding the same memory, block for block.

#include "platform/alloc/velmet_test.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "tests/core/log_capture.h"
#include "tests/d3dapp/framework_fixture.h"
#include "tests/render/frame/scene_life.h"
#include "tests/render/support/demo_data.h"

namespace {

using namespace render_testing;

class SceneMemoryTest : public framework_testing::FrameworkTest {
protected:
    // Frames with a reset after every `resetEvery` of them.
    void frames(int count, int resetEvery)
    {
        for (int i = 1; i <= count; ++i) {
            const SceneLife::FrameCounts counts = life.frame();
            ASSERT_EQ(counts.draws, 2 * DemoScene::groupCount);
            if (i % resetEvery == 0) {
                ASSERT_TRUE(life.reset());
            }
        }
    }

    LogCapture log;
    DemoData data;
    SceneLife life;
};

TEST_F(SceneMemoryTest, AThousandFramesAndTheirResetsHoldLiveMemoryFlat)
{
    velmet_test::countLiveMemory();
    ASSERT_TRUE(data.mounted());
    adapters.emplace(framework_testing::runtimeSample("modern_desktop.d3d9"));
    // The test records of the stand-ins would grow with every frame.
    d3dx9_test::setCallLog(false);
    ASSERT_TRUE(life.create());
    d3d9_test::setRecording(g_d3dDevice, false);
    ASSERT_TRUE(life.buildScene());
    frames(20, 10);

    const velmet_test::LiveMemory warm = velmet_test::liveMemory();
    frames(1000, 100);
    const velmet_test::LiveMemory after = velmet_test::liveMemory();
    EXPECT_EQ(after.blocks, warm.blocks);
    EXPECT_EQ(after.bytes, warm.bytes);
    life.destroy();
}

} // namespace
