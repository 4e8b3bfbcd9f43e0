/*
 * Runs a real render queue against a test device and in-memory effect files, and hands the results
 * to the tests. Geometries, materials and bindings are made on request and kept until the world is
 * destroyed. After a flush the tests collect draws, effect calls and stat lines; draws and effect
 * calls are returned only once, so each check sees what happened since the previous one.
 */
#include "tests/render/queue/queue_fixture.h"

#include "tests/platform/d3d9/runtime_fixture.h"

#include "core/cvar_registry.h"
#include "core/debug_stats.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "render/geometry/index_pools.h"
#include "render/geometry/vertex_pools.h"
#include "tests/render/effects/effect_views.h"

namespace queue_testing {

std::string instancingAdapter()
{
    return d3d9_testing::samplePath("modern_desktop.d3d9");
}

std::string plainAdapter()
{
    return std::string(QUEUE_TEST_DATA) + "/shader2_no_instancing.d3d9";
}

// The adapter variable is set before stages_ is built, because members are initialised in
// declaration order and the device is made from that description. Without a device the constructor
// reports a failure and returns before it mounts any files.
QueueWorld::QueueWorld(const std::string& adapter, std::vector<memory_archive::Entry> files)
    : adapters_(d3d9_test::adapterDescriptionVariable(), adapter), stages_(adapter)
{
    std::filesystem::current_path(folder_.path());
    if (!stages_.ready()) {
        ADD_FAILURE() << "no device on " << adapter;
        return;
    }
    d3d9_test::setRecording(g_d3dDevice, true);
    manager_.registerType(memory_archive::type("memory", ""));
    replaceFiles(std::move(files));
    RenderQueue::reportFrameStats(); // counting starts with the test
}

void QueueWorld::replaceFiles(std::vector<memory_archive::Entry> files)
{
    VFS::VFSManager::clear();
    memory_archive::archives()["effects"] = std::move(files);
    EXPECT_TRUE(manager_.mount("memory", "effects"));
}

QueueWorld::~QueueWorld()
{
    // The geometries hold references to pools, so they must go before the stages shut down; the
    // shutdown is expected to return 0.
    geometries_.clear();
    EXPECT_EQ(stages_.shutdown(), 0u);
    memory_archive::archives().clear();
}

Geometry* QueueWorld::geometry(std::uint32_t triangles, bool indexed, std::vector<std::uint32_t> extraStreams)
{
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid.
    Geometry& made = geometries_.emplace_back(3);
    const std::uint32_t vertices = 3 * triangles;
    VertexPool* positions = VertexPools::allocStatic(VertexPools::getBuiltinLayout(1), vertices);
    made.addStream(positions);
    // The geometry keeps the pool in use after this release, which gives up only the reference
    // held here.
    VertexPools::releasePool(positions);
    for (std::uint32_t stream : extraStreams) {
        VertexLayout layout{};
        layout.stream = stream;
        layout.elementCount = 1;
        layout.elements[0] = {usageTexCoord, D3DDECLTYPE_FLOAT4, stream};
        VertexPool* extra = VertexPools::allocStatic(VertexPools::registerLayout(layout), vertices);
        made.addStream(extra);
        VertexPools::releasePool(extra);
    }
    if (indexed) {
        IndexPool* indices = IndexPools::allocStatic(vertices);
        made.setIndexPool(indices);
        IndexPools::releasePool(indices);
    }
    return &made;
}

Material* QueueWorld::material(Effect* effect, std::int16_t quality)
{
    Material& made = materials_.emplace_back();
    made.effect = effect;
    made.flagSettings[made.flagSettingCount++] = {QUALITY, quality};
    return &made;
}

EffectBinding* QueueWorld::binding(Material* material, float tag)
{
    EffectBinding& made = bindings_.emplace_back();
    made.init(material);
    // The matrix is kept in the world, so the pointer passed to the binding stays valid after this
    // function returns.
    std::array<float, 16>& world = worlds_.emplace_back();
    world.fill(tag);
    made.setInstance_mWorld(world.data(), 1);
    return &made;
}

void QueueWorld::setInstancing(bool on)
{
    cvarFind("r_instancing")->setFromString(on ? "true" : "false", false);
}

std::vector<d3d9_test::DrawRecord> QueueWorld::takeDraws()
{
    // Copied before the records are cleared, so the next call starts from nothing.
    std::vector<d3d9_test::DrawRecord> draws = d3d9_test::draws(g_d3dDevice);
    d3d9_test::clearRecords(g_d3dDevice);
    return draws;
}

std::vector<std::string> QueueWorld::takeEffectCalls(const EffectTech& tech, std::uint32_t passType)
{
    ID3DXEffect* effect = EffectTechView(tech).slotEntry().effect[passType];
    std::vector<std::string> calls = d3dx9_test::effectCalls(effect);
    // The effect's log keeps growing, so the number already returned is remembered per effect.
    // With 6 calls seen and 10 logged, the first 6 are erased, 4 are returned and the count
    // becomes 10.
    std::size_t& seen = seenEffectCalls_[effect];
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(seen));
    seen += calls.size();
    return calls;
}

std::vector<std::string> QueueWorld::frameStats()
{
    // Static, so the group is registered once however many worlds are made.
    static const int group = DebugStats::registerGroup("render queue tests");
    DebugStats::setPageGroup(0, group);
    DebugStats::clearLines();
    {
        DebugStats::GroupScope scope(group);
        RenderQueue::reportFrameStats();
    }
    DebugStats::setPageGroup(0, -1);
    std::vector<std::string> lines;
    for (std::uint32_t i = 0; i < DebugStats::lineCount(0); ++i) {
        std::string line;
        for (const char16_t* c = DebugStats::line(0, i); *c != 0; ++c)
            line += static_cast<char>(*c);
        lines.push_back(line);
    }
    return lines;
}

} // namespace queue_testing
