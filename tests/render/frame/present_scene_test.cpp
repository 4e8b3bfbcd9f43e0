// The frame's scene around Present: what each call ends, presents and begins, what a failed
// Present leaves, and the counters reported on the way.

#include "core/debug_stats.h"
#include "render/device/render_device.h"
#include "render/geometry/vertex_pools.h"
#include "tests/render/frame/frame_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace render_testing;

enum class Fault { none, presentFails, deviceLost };

// One call of presentScene and what it leaves: the frames run before it, the fault it meets, then
// its result, the presents counted so far, whether a scene is open and what checkDevice answers.
struct PresentCase {
    const char* name;
    int framesBefore;
    Fault fault;
    int expectedResult;
    unsigned expectedPresents;
    bool expectedScene;
    int expectedCheck;
    // Presents after one more call: a frame after a failure only begins a scene.
    unsigned presentsAfterNext;
};

// In the second row the frame before only begins a scene, the tested call presents it and begins
// another, and the call after that makes the second present. Failed presents are not counted, so
// both fault rows stay at 0.
const PresentCase presentCases[] = {
    {"first frame only begins a scene", 0, Fault::none, 1, 0, true, 1, 1},
    {"later frame presents and begins the next", 1, Fault::none, 1, 1, true, 1, 2},
    {"failed present leaves no scene", 1, Fault::presentFails, 0, 0, false, 1, 0},
    {"lost device leaves no scene", 1, Fault::deviceLost, 0, 0, false, 0, 0},
};

void PrintTo(const PresentCase& c, std::ostream* out)
{
    *out << c.name;
}

class PresentSceneTest : public FrameTest, public testing::WithParamInterface<PresentCase> {};

TEST_P(PresentSceneTest, EndsPresentsAndBegins)
{
    const PresentCase& c = GetParam();
    for (int i = 0; i < c.framesBefore; ++i)
        ASSERT_EQ(Render::presentScene(), 1);
    // The fault is set after the earlier frames, so that it falls on the call under test.
    if (c.fault == Fault::presentFails)
        d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::Present, E_FAIL);
    if (c.fault == Fault::deviceLost)
        d3d9_test::loseDevice(g_d3dDevice);

    EXPECT_EQ(Render::presentScene(), c.expectedResult);
    // A present that fails says so.
    EXPECT_EQ(log.messages(),
              c.expectedResult == 0 ? std::vector<std::string>{"Can't present the scene"} : std::vector<std::string>{});
    EXPECT_EQ(d3d9_test::presentCount(g_d3dDevice), c.expectedPresents);
    EXPECT_EQ(deviceInScene(g_d3dDevice), c.expectedScene);
    EXPECT_EQ(Render::checkDevice(), c.expectedCheck);

    // Succeeds even on a lost device: the failure left no scene open, so this call has nothing to
    // present and only begins one.
    EXPECT_EQ(Render::presentScene(), 1);
    EXPECT_EQ(d3d9_test::presentCount(g_d3dDevice), c.presentsAfterNext);
    EXPECT_TRUE(deviceInScene(g_d3dDevice));
}

INSTANTIATE_TEST_SUITE_P(Frames, PresentSceneTest, testing::ValuesIn(presentCases),
                         [](const testing::TestParamInfo<PresentCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so the spaces of the description are replaced.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// Follows checkDevice through a loss: 0 while the device is away, 2 once it is back but needs a
// reset, 1 after the reset.
TEST_F(FrameTest, LostDeviceAsksForResetOnceBackAndFramesGoOnAfterIt)
{
    ASSERT_EQ(Render::presentScene(), 1);
    d3d9_test::loseDevice(g_d3dDevice);
    EXPECT_EQ(Render::presentScene(), 0);
    EXPECT_EQ(Render::checkDevice(), 0);
    d3d9_test::regainDevice(g_d3dDevice);
    EXPECT_EQ(Render::checkDevice(), 2);

    ASSERT_EQ(resetDevice(), D3D_OK);
    EXPECT_EQ(Render::checkDevice(), 1);
    EXPECT_FALSE(deviceInScene(g_d3dDevice));
    EXPECT_EQ(Render::presentScene(), 1);
    EXPECT_EQ(Render::presentScene(), 1);
    // Four frames make one present: the first and third only begin a scene, the second fails and
    // is not counted.
    EXPECT_EQ(d3d9_test::presentCount(g_d3dDevice), 1u);
}

// A lost device fails the Present of every frame: the line is written once for the device, and once
// more for a new device that fails too.
TEST_F(FrameTest, APresentThatKeepsFailingIsWrittenOncePerDevice)
{
    for (int life = 0; life < 2; ++life) {
        if (life == 1) {
            destroyDevice();
            createDevice();
        }
        d3d9_test::loseDevice(g_d3dDevice);
        // A failed frame leaves no scene and the next one only begins it, so every second frame
        // fails: 500 failures in each life for one line.
        for (int frame = 0; frame < 1000; ++frame)
            Render::presentScene();
    }
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Can't present the scene", "Can't present the scene"}));
}

// The "render" lines of one report, as label and value.
std::vector<std::pair<std::string, std::string>> renderLines()
{
    std::vector<std::pair<std::string, std::string>> lines;
    for (std::uint32_t i = 0; i < DebugStats::lineCount(0); ++i) {
        const std::u16string text(DebugStats::line(0, i));
        const std::string narrow(text.begin(), text.end());
        const std::size_t tab = narrow.find('\t');
        std::string label = narrow.substr(0, tab);
        // Cuts the spaces that pad the label. A label of spaces alone becomes empty, since npos +
        // 1 is 0.
        label.erase(label.find_last_not_of(' ') + 1);
        lines.emplace_back(label, narrow.substr(tab + 1));
    }
    return lines;
}

TEST_F(FrameTest, EachFrameReportsTheRenderCountersAndStartsThemAgain)
{
    // The page has to show the group for its lines to be there to read; the last part of the test
    // takes the group away again.
    DebugStats::setPageGroup(0, DebugStats::registerGroup("render"));
    DebugStats::clearLines();
    VertexPool* pool = VertexPools::allocStatic(VertexPools::getBuiltinLayout(0), 4);
    ASSERT_NE(pool, nullptr);
    // Two binds without a draw: vp/f is the one counter expected to move, and the same pool bound
    // twice counts as 2.
    pool->bind();
    pool->bind();

    Render::presentScene();
    const std::vector<std::pair<std::string, std::string>> first = renderLines();
    // Cleared between frames, so that each list holds the lines of one report.
    DebugStats::clearLines();
    Render::presentScene();
    const std::vector<std::pair<std::string, std::string>> second = renderLines();
    DebugStats::clearLines();
    DebugStats::setPageGroup(0, -1);
    Render::presentScene();
    const std::uint32_t unshown = DebugStats::lineCount(0);
    VertexPools::releasePool(pool);

    const std::vector<std::pair<std::string, std::string>> expectedFirst{
        {"dips/f", "0"}, {"tris/f", "0"}, {"techs/f", "0"}, {"vp/f", "2"}, {"ip/f", "0"}};
    EXPECT_EQ(first, expectedFirst);
    ASSERT_EQ(second.size(), 5u);
    // Entry 3 is vp/f. Nothing was bound since the first report, so 0 shows that reporting started
    // the counter again.
    EXPECT_EQ(second[3], (std::pair<std::string, std::string>{"vp/f", "0"}));
    EXPECT_EQ(unshown, 0u);
}

} // namespace
