// The queue's device-bound part: the instance-index stream built when the device is created and
// given back when it is destroyed, and the instancing tables, which start over with each device.

#include "render/geometry/vertex_pools.h"
#include "render/queue/queue_state.h"

#include <algorithm>

namespace RenderQueue {

State state;

namespace {

constexpr std::uint32_t instanceIndexCount = 256;

// Stream 1, one element: BINORMAL0 as two shorts, the first of which holds the instance's number.
VertexLayout instanceIndexLayout()
{
    VertexLayout layout{};
    layout.stream = 1;
    layout.elementCount = 1;
    layout.elements[0] = {usageBinormal, D3DDECLTYPE_SHORT2, 0};
    return layout;
}

// Null when the pool cannot be had or written: instances would read numbers that are not theirs,
// so the queue draws without instancing instead.
VertexPool* buildInstanceIndexStream()
{
    const int layout = VertexPools::registerLayout(instanceIndexLayout());
    VertexPool* pool = VertexPools::allocStatic(layout, instanceIndexCount);
    if (pool == nullptr)
        return nullptr;
    auto* vertices = static_cast<std::int16_t*>(pool->lock(0, 0));
    if (vertices == nullptr) {
        VertexPools::releasePool(pool);
        return nullptr;
    }
    for (std::uint32_t i = 0; i < instanceIndexCount; ++i)
        vertices[2 * i] = static_cast<std::int16_t>(i);
    pool->unlock();
    return pool;
}

} // namespace

void init()
{
    state.instancePool = buildInstanceIndexStream();
    for (InstancingInfo& info : state.instancing) {
        info.instancingEffect = nullptr;
        info.generation = 0;
        std::fill_n(&info.maxInstances[0][0], sizeof info.maxInstances, std::int8_t{-1});
    }
}

void shutdown()
{
    // Queued draws name geometries and bindings of this device's frame: they go with it.
    state.count = 0;
    if (state.instancePool != nullptr)
        VertexPools::releasePool(state.instancePool);
    state.instancePool = nullptr;
}

} // namespace RenderQueue
