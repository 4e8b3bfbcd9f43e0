// Failures that repeat at every draw or frame, met a thousand times in each of three device lives
// (the device's own, then after each of two resets): each is written once per object and device
// life, and nothing else is written.

#include "render/frame/render_frame.h"
#include "render/geometry/vertex_pools.h"
#include "tests/render/queue/queue_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace queue_testing;

// A pixel shader that samples a texture: its pass fails to begin when the device refuses the
// texture stage.
const std::string sampledEffect = "FxHeader {\n  GlobalPins { }\n  Params { }\n  Techs {\ncompile sampled ();\n  }\n}\n"
                                  "texture tAlbedo;\n"
                                  "sampler albedo = sampler_state { Texture = <tAlbedo>; };\n"
                                  "float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(albedo, uv); }\n"
                                  "technique Opaque { pass P0 { PixelShader = compile ps_3_0 PS(); } }\n";

class RepeatedFailures;

struct FailureRow {
    const char* name;
    // Sets up what the failure needs and gives one draw or frame that meets it.
    std::function<void()> (RepeatedFailures::*setUp)();
    const char* line;
    int repeats;
};

void PrintTo(const FailureRow& row, std::ostream* out)
{
    *out << row.name;
}

class RepeatedFailures : public testing::TestWithParam<FailureRow> {
public:
    // Stream 0 and a stream 1 that both give POSITION0: the device refuses their declaration.
    std::function<void()> refusedDeclaration()
    {
        Geometry* geometry = world.geometry(1);
        VertexLayout clash{};
        clash.stream = 1;
        clash.elementCount = 1;
        clash.elements[0] = {usagePosition, D3DDECLTYPE_FLOAT3, 0};
        VertexPool* pool = VertexPools::allocStatic(VertexPools::registerLayout(clash), 3);
        geometry->addStream(pool);
        VertexPools::releasePool(pool);
        EffectBinding* binding = queueBinding();
        return [=] { RenderQueue::draw(binding, geometry, opaque); };
    }

    // A variant handle outside the effect's variants, as one saved before its file changed.
    std::function<void()> variantOutsideItsEffect()
    {
        EffectBinding* binding = queueBinding();
        binding->variant = ~std::int32_t(1000);
        Geometry* geometry = world.geometry(1);
        return [=] {
            RenderQueue::push(binding, geometry);
            RenderQueue::flush(opaque, true);
        };
    }

    std::function<void()> passThatDoesNotBegin()
    {
        EffectBinding* binding = world.binding(world.material(Effect::getEffect("sampled"), low));
        Geometry* geometry = world.geometry(1);
        RenderQueue::draw(binding, geometry, opaque); // compiled while nothing fails
        return [=] {
            d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::SetTexture, D3DERR_INVALIDCALL);
            RenderQueue::draw(binding, geometry, opaque);
        };
    }

    // A dynamic pool filled at every frame, whose lock the device refuses.
    std::function<void()> refusedLock()
    {
        dynamicPool_ = VertexPools::allocDynamic(VertexPools::getBuiltinLayout(1));
        return [pool = dynamicPool_] {
            d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::Lock, D3DERR_INVALIDCALL);
            pool->lock(3, 0);
        };
    }

    // The device is lost at the start of each life; resetDevice gets it back.
    std::function<void()> presentOfALostDevice()
    {
        return [] {
            if (g_d3dDevice->TestCooperativeLevel() == D3D_OK)
                d3d9_test::loseDevice(g_d3dDevice);
            Render::presentScene();
        };
    }

    // A frame that queues one draw more than the queue holds.
    std::function<void()> overfullQueue()
    {
        EffectBinding* binding = queueBinding();
        Geometry* geometry = world.geometry(1);
        return [=] {
            for (std::uint32_t i = 0; i <= RenderQueue::capacity; ++i)
                RenderQueue::push(binding, geometry);
            RenderQueue::flush(opaque, true);
        };
    }

protected:
    RepeatedFailures() { d3d9_test::setRecording(g_d3dDevice, false); }
    ~RepeatedFailures() override
    {
        if (dynamicPool_ != nullptr)
            VertexPools::releasePool(dynamicPool_);
    }

    // A binding of the queue's effect whose variant is compiled, so that no line of the compilation
    // mixes with those of the failures.
    EffectBinding* queueBinding()
    {
        EffectBinding* binding = world.binding(world.material(Effect::getEffect("queue"), low));
        RenderQueue::draw(binding, world.geometry(1), opaque);
        return binding;
    }

    // The renderer's reset sequences around a Reset of the device, got back first when it is lost.
    void resetDevice()
    {
        if (g_d3dDevice->TestCooperativeLevel() == D3DERR_DEVICELOST)
            d3d9_test::regainDevice(g_d3dDevice);
        Render::beforeReset();
        D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(g_d3dDevice);
        ASSERT_EQ(g_d3dDevice->Reset(&params), D3D_OK);
        Render::afterReset();
    }

    // The lines written since the last call.
    std::vector<std::string> newLines()
    {
        const std::vector<std::string> all = world.log.messages();
        std::vector<std::string> fresh(all.begin() + std::ptrdiff_t(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    QueueWorld world{instancingAdapter(),
                     {{"queue.lfx", queueEffect("queue", 4)}, {"sampled.lfx", sampledEffect}}};

private:
    VertexPool* dynamicPool_ = nullptr;
    std::size_t seen_ = 0;
};

TEST_P(RepeatedFailures, AreWrittenOncePerDeviceLife)
{
    const FailureRow& row = GetParam();
    const std::function<void()> meetFailure = (this->*row.setUp)();
    newLines();
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE("device life " + std::to_string(life));
        for (int i = 0; i < row.repeats; ++i)
            meetFailure();
        EXPECT_EQ(newLines(), std::vector<std::string>{row.line});
        resetDevice();
    }
}

const FailureRow failureRows[] = {
    {"RefusedDeclaration", &RepeatedFailures::refusedDeclaration, "Failed to create a vertex declaration of layout 1",
     1000},
    {"VariantOutsideItsEffect", &RepeatedFailures::variantOutsideItsEffect, "cant compile tech in effect queue", 1000},
    {"PassThatDoesNotBegin", &RepeatedFailures::passThatDoesNotBegin,
     "Effect: BeginPass 0 of sampled technique Opaque failed", 1000},
    {"RefusedLock", &RepeatedFailures::refusedLock, "Failed to lock vb", 1000},
    {"PresentOfALostDevice", &RepeatedFailures::presentOfALostDevice, "Can't present the scene", 1000},
    // Each frame pushes a full queue's draws: a few frames show it.
    {"OverfullQueue", &RepeatedFailures::overfullQueue, "Render queue is full: draws past 8192 are dropped", 3},
};

INSTANTIATE_TEST_SUITE_P(Renderer, RepeatedFailures, testing::ValuesIn(failureRows),
                         [](const testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

} // namespace
