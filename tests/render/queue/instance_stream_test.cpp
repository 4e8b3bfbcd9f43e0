// The instance-index stream the queue builds with the device and gives back with it.

#include "render/geometry/decl_cache.h"
#include "render/geometry/index_pools.h"
#include "render/geometry/vertex_pools.h"
#include "render/queue/queue_state.h"
#include "render/queue/render_queue.h"
#include "tests/core/log_capture.h"
#include "tests/render/support/render_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sets up the device and the geometry pools but leaves the queue to the tests, which need to
// record or fail the lock that RenderQueue::init makes.
class InstanceStreamTest : public ::testing::Test {
protected:
    InstanceStreamTest()
    {
        VertexPools::init();
        IndexPools::init();
        DeclCache::init();
    }
    ~InstanceStreamTest() override
    {
        // Released in the reverse order of the constructor. Both tests have already shut
        // VertexPools down by now, so its shutdown has to bear a second call.
        DeclCache::release();
        IndexPools::shutdown();
        VertexPools::shutdown();
    }

    render_testing::DeviceGlobals device;
    LogCapture log;
};

TEST_F(InstanceStreamTest, VertexIHoldsIInBinormal0OnStream1)
{
    ASSERT_TRUE(device.ready());
    d3d9_test::setRecording(g_d3dDevice, true);
    RenderQueue::init();

    // Zeroed first, so that fields not set below do not hold random values when the layout is
    // looked up.
    VertexLayout expected{};
    expected.stream = 1;
    expected.elementCount = 1;
    expected.elements[0] = {usageBinormal, D3DDECLTYPE_SHORT2, 0};
    const int handle = VertexPools::findLayout(expected);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(VertexPools::getStride(handle), 4u);

    // The stream is the only vertex data written: its one lock covers the whole pool.
    std::vector<BYTE> bytes;
    // The expected size is 256 vertices of 4 bytes, 1024 in all. If no lock was recorded, bytes
    // stays empty and the size check after the loop fails.
    for (const auto& lock : d3d9_test::locks(g_d3dDevice)) {
        EXPECT_EQ(lock.size, 256u * 4u);
        bytes = d3d9_test::bufferBytes(static_cast<IDirect3DVertexBuffer9*>(const_cast<void*>(lock.buffer)));
    }
    ASSERT_GE(bytes.size(), 256u * 4u);
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::int16_t first = 0;
        // Reads only the first of the vertex's two shorts; vertex 5, for example, starts at byte
        // 20.
        std::memcpy(&first, &bytes[4 * i], sizeof first);
        EXPECT_EQ(first, static_cast<std::int16_t>(i)) << "vertex " << i;
    }

    RenderQueue::shutdown();
    // Shut down inside the test so that messages about pools still in use are logged before they
    // are searched.
    VertexPools::shutdown();
    for (const std::string& line : log.messages())
        EXPECT_EQ(line.find("not cleared"), std::string::npos) << line;
}

TEST_F(InstanceStreamTest, AStreamThatCannotBeWrittenIsGivenBackAndTheQueueDrawsWithoutIt)
{
    ASSERT_TRUE(device.ready());
    // The failure is armed right before init, so it hits the lock that fills the instance stream.
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::Lock, D3DERR_INVALIDCALL);
    RenderQueue::init();
    EXPECT_EQ(RenderQueue::state.instancePool, nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Failed to lock vb"});
    RenderQueue::shutdown();
    VertexPools::shutdown();
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Failed to lock vb"}) << "no pool was left behind";
}

} // namespace
