// One frame of 4,096 queued draws (16 effects of 4 materials each, 32 geometries, every material
// drawing two geometries 32 times each), pushed and flushed through the render queue with hardware
// instancing off and on, against a loop that makes the same draws with the same shader-constant
// writes straight on the device, timed alternately in the same run on the Direct3D stand-in (its
// draw record and the effects' call log are off unless asked for). The "ratio" counter is queue
// time / loop time; with instancing off it should stay within 2. With instancing on, "draws_saved"
// counts the draw calls the batches spared.

#include "bench/alternating_ratio.h"
#include "core/cvar_registry.h"
#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9_test.h"
#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"
#include "render/geometry/geometry.h"
#include "render/queue/render_queue.h"
#include "tests/render/queue/queue_effect.h"
#include "tests/render/queue/queue_stages.h"
#include "vfs/vfs_manager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int effectCount = 16;
constexpr int materialsPerEffect = 4;
constexpr int materialCount = effectCount * materialsPerEffect;
constexpr int geometryCount = 32;
constexpr int entryCount = 4096;
constexpr int worldsPerDraw = 32;
constexpr double allowedRatio = 2.0;

// A scratch folder with the effect files, the current directory for the run (the shader cache
// goes there too).
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/render-queue-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "Data");
        for (int e = 0; e < effectCount; ++e)
            std::ofstream(folder_ / "Data" / (effectName(e) + ".lfx")) << queue_testing::queueEffect(effectName(e), worldsPerDraw);
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~Scratch()
    {
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(folder_);
    }

    static std::string effectName(int e) { return "fx" + std::to_string(e); }

private:
    std::filesystem::path folder_;
    std::filesystem::path saved_;
};

// The renderer's stages on the sample adapter, reading the effect files from the scratch folder.
class Renderer {
public:
    Renderer() : stages_(D3D9_SAMPLE)
    {
        if (!stages_.ready() || !files_.mount("filesystem", "Data"))
            std::abort();
    }

private:
    queue_testing::QueueStages stages_;
    VFS::VFSManager files_;
};

// The frame's objects: materials, geometries and one binding per entry with its world matrix.
class Scene {
public:
    Scene()
    {
        for (int g = 0; g < geometryCount; ++g) {
            const std::uint32_t vertices = 3 * std::uint32_t(2 + g);
            Geometry& geometry = geometries_.emplace_back(3);
            VertexPool* pool = VertexPools::allocStatic(VertexPools::getBuiltinLayout(1), vertices);
            IndexPool* indices = IndexPools::allocStatic(vertices);
            geometry.addStream(pool);
            geometry.setIndexPool(indices);
            VertexPools::releasePool(pool);
            IndexPools::releasePool(indices);
        }
        for (int m = 0; m < materialCount; ++m) {
            Material& material = materials_.emplace_back();
            material.effect = Effect::getEffect(Scratch::effectName(m / materialsPerEffect).c_str());
            if (material.effect == nullptr)
                std::abort();
            material.flagSettings[material.flagSettingCount++] = {queue_testing::QUALITY, queue_testing::low};
        }
        worlds_.resize(entryCount);
        for (int i = 0; i < entryCount; ++i) {
            const int m = i % materialCount;
            EffectBinding& binding = bindings_.emplace_back();
            binding.init(&materials_[std::size_t(m)]);
            worlds_[std::size_t(i)].fill(float(i));
            binding.setInstance_mWorld(worlds_[std::size_t(i)].data(), 1);
            entries_.push_back({&geometries_[std::size_t((2 * m + (i / materialCount) % 2) % geometryCount)], &binding});
        }
    }

    void queueFrame() const
    {
        for (const RenderQueue::Entry& entry : entries_)
            RenderQueue::push(entry.binding, entry.geometry);
        RenderQueue::flush(queue_testing::opaque, true);
    }

    const std::vector<RenderQueue::Entry>& entries() const { return entries_; }

private:
    std::deque<Geometry> geometries_;
    std::deque<Material> materials_;
    std::deque<EffectBinding> bindings_;
    std::vector<std::array<float, 16>> worlds_;
    std::vector<RenderQueue::Entry> entries_;
};

// The same draws straight on the device, in the order the queue sorts them, with the same
// shader-constant writes: per technique run and per material the pass's constants, per entry its
// world matrix, buffers and draw.
class DirectLoop {
public:
    explicit DirectLoop(const std::vector<RenderQueue::Entry>& entries) : entries_(entries)
    {
        std::sort(entries_.begin(), entries_.end(), [](const RenderQueue::Entry& a, const RenderQueue::Entry& b) {
            return std::tuple(a.binding->sortKey, a.binding->material, a.geometry) <
                   std::tuple(b.binding->sortKey, b.binding->material, b.geometry);
        });
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END_ELEMENT};
        if (FAILED(g_d3dDevice->CreateVertexDeclaration(elements, &declaration_)) ||
            FAILED(g_d3dDevice->CreateVertexBuffer(3 * (geometryCount + 2) * 32, D3DUSAGE_WRITEONLY, 0,
                                                   D3DPOOL_MANAGED, &vertices_, nullptr)) ||
            FAILED(g_d3dDevice->CreateIndexBuffer(3 * (geometryCount + 2) * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                  D3DPOOL_MANAGED, &indices_, nullptr)))
            std::abort();
    }

    ~DirectLoop()
    {
        declaration_->Release();
        vertices_->Release();
        indices_->Release();
    }

    void frame() const
    {
        const Effect* lastEffect = nullptr;
        const Material* lastMaterial = nullptr;
        for (const RenderQueue::Entry& entry : entries_) {
            const Material* material = entry.binding->material;
            // The effects write the pass's constants (two vertex-shader matrices and the
            // pixel-shader value) when a technique's pass begins, and again when a material's
            // values are committed.
            if (material->effect != lastEffect) {
                lastEffect = material->effect;
                writePassConstants(entry);
            }
            if (material != lastMaterial) {
                lastMaterial = material;
                writePassConstants(entry);
            }
            const Geometry& geometry = *entry.geometry;
            g_d3dDevice->SetVertexShaderConstantF(0, entry.binding->instanceSlots[0].data, 4);
            g_d3dDevice->SetVertexDeclaration(declaration_);
            g_d3dDevice->SetStreamSource(0, vertices_, 0, 32);
            g_d3dDevice->SetIndices(indices_);
            g_d3dDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, geometry.vertexCount, 0,
                                              geometry.primitiveCount);
        }
    }

private:
    static void writePassConstants(const RenderQueue::Entry& entry)
    {
        const float materialValue[4] = {1, 1, 1, 1};
        g_d3dDevice->SetVertexShaderConstantF(0, entry.binding->instanceSlots[0].data, 4);
        g_d3dDevice->SetVertexShaderConstantF(4, viewProjection, 4);
        g_d3dDevice->SetPixelShaderConstantF(0, materialValue, 1);
    }

    static constexpr float viewProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    std::vector<RenderQueue::Entry> entries_;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
};

void BM_QueueFrameAgainstDirectLoop(benchmark::State& state)
{
    const bool instancing = state.range(0) != 0;
    const Scratch scratch;
    const Renderer renderer;
    const Scene scene;
    cvarFind("r_instancing")->setFromString(instancing ? "true" : "false", false);
    scene.queueFrame(); // compiles the variants the frame draws
    const DirectLoop direct(scene.entries());

    const unsigned drawsBefore = d3d9_test::drawCounters(g_d3dDevice).draws;
    unsigned queueDraws = 0;
    bench::compareAlternately(
        state,
        [&] {
            const unsigned before = d3d9_test::drawCounters(g_d3dDevice).draws;
            scene.queueFrame();
            queueDraws += d3d9_test::drawCounters(g_d3dDevice).draws - before;
        },
        [&] { direct.frame(); }, allowedRatio, "queue", "loop");
    const double iterations = double(state.iterations());
    if (d3d9_test::drawCounters(g_d3dDevice).draws - drawsBefore != queueDraws + entryCount * state.iterations())
        state.SkipWithError("a draw was refused");
    if (instancing)
        state.counters["draws_saved"] = entryCount - double(queueDraws) / iterations;
}

BENCHMARK(BM_QueueFrameAgainstDirectLoop)->ArgName("instancing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
