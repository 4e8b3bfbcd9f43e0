// Geometry through the pools should cost at most twice the same draws made straight on the
// device. Each frame allocates, fills, binds and draws 10,000 small static geometries (a quad
// of 4 vertices and 6 indices) through the vertex and index pools, and then makes the same
// device draws from one pre-filled buffer. Both are timed in the same run, on the Direct3D
// stand-in with its draw record off, in thread CPU time; the "ratio" counter is pool time /
// device time, and the label says whether it stays within 2.

#include "bench/alternating_ratio.h"
#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9_test.h"
#include "render/geometry/decl_cache.h"
#include "render/geometry/geometry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int geometriesPerFrame = 10000;
constexpr std::uint32_t quadVertices = 4;
constexpr std::uint32_t quadIndices = 6;

struct QuadVertex {
    float position[3];
    DWORD colour;
    float texCoord[2];
};
const QuadVertex quad[quadVertices] = {{{0, 0, 0}, 0xFFFFFFFF, {0, 0}},
                                       {{1, 0, 0}, 0xFFFFFFFF, {1, 0}},
                                       {{0, 1, 0}, 0xFFFFFFFF, {0, 1}},
                                       {{1, 1, 0}, 0xFFFFFFFF, {1, 1}}};
const WORD quadIndexData[quadIndices] = {0, 1, 2, 2, 1, 3};

// The framework's device on the sample adapter, with the pools and the declaration cache,
// and one resident pool in each static buffer, as a game keeps its level's meshes.
class Renderer {
public:
    Renderer()
    {
        setenv(d3d9_test::adapterDescriptionVariable(), D3D9_SAMPLE, 1);
        g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 800;
        params.BackBufferHeight = 600;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.Windowed = TRUE;
        // Window handles are small integers that the runtime only keeps.
        params.hDeviceWindow = reinterpret_cast<HWND>(std::uintptr_t{0x10});
        if (g_d3d == nullptr || FAILED(g_d3d->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow,
                                                           D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                                           &g_d3dDevice)))
            std::abort();
        d3d9_test::setRecording(g_d3dDevice, false);
        IndexPools::init();
        VertexPools::init();
        DeclCache::init();
        residentVertices_ = VertexPools::allocStatic(VertexPools::getBuiltinLayout(0), 1000);
        residentIndices_ = IndexPools::allocStatic(1000);
    }

    ~Renderer()
    {
        VertexPools::releasePool(residentVertices_);
        IndexPools::releasePool(residentIndices_);
        DeclCache::release();
        IndexPools::shutdown();
        VertexPools::shutdown();
        g_d3dDevice->Release();
        g_d3d->Release();
    }

private:
    VertexPool* residentVertices_;
    IndexPool* residentIndices_;
};

void drawThroughPools()
{
    const int layout = VertexPools::getBuiltinLayout(0);
    for (int i = 0; i < geometriesPerFrame; ++i) {
        VertexPool* vertices = VertexPools::allocStatic(layout, quadVertices);
        std::memcpy(vertices->lock(0, 0), quad, sizeof quad);
        vertices->unlock();
        IndexPool* indices = IndexPools::allocStatic(quadIndices);
        std::memcpy(indices->lock(0, 0), quadIndexData, sizeof quadIndexData);
        indices->unlock();
        Geometry geometry(3);
        geometry.addStream(vertices);
        geometry.setIndexPool(indices);
        VertexPools::releasePool(vertices);
        IndexPools::releasePool(indices);
        geometry.bind();
        geometry.draw();
    }
}

// The same device calls per geometry, from buffers filled once.
class DirectDraws {
public:
    DirectDraws()
    {
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END_ELEMENT};
        void* data = nullptr;
        if (FAILED(g_d3dDevice->CreateVertexDeclaration(elements, &declaration_)) ||
            FAILED(g_d3dDevice->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vertices_,
                                                   nullptr)) ||
            FAILED(g_d3dDevice->CreateIndexBuffer(sizeof quadIndexData, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                  D3DPOOL_MANAGED, &indices_, nullptr)))
            std::abort();
        vertices_->Lock(0, 0, &data, 0);
        std::memcpy(data, quad, sizeof quad);
        vertices_->Unlock();
        indices_->Lock(0, 0, &data, 0);
        std::memcpy(data, quadIndexData, sizeof quadIndexData);
        indices_->Unlock();
    }

    ~DirectDraws()
    {
        declaration_->Release();
        vertices_->Release();
        indices_->Release();
    }

    void frame() const
    {
        for (int i = 0; i < geometriesPerFrame; ++i) {
            g_d3dDevice->SetVertexDeclaration(declaration_);
            g_d3dDevice->SetStreamSource(0, vertices_, 0, sizeof(QuadVertex));
            g_d3dDevice->SetIndices(indices_);
            g_d3dDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, quadVertices, 0, 2);
        }
    }

private:
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
};

// The thread's CPU time, which a busy machine does not stretch.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Frame>
double cpuSecondsOf(Frame&& frame)
{
    const double start = threadSeconds();
    frame();
    return threadSeconds() - start;
}

void BM_PoolGeometryAgainstDirectDraws(benchmark::State& state)
{
    const Renderer renderer;
    const DirectDraws direct;
    double poolSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        const double pools = cpuSecondsOf(drawThroughPools);
        directSeconds += cpuSecondsOf([&] { direct.frame(); });
        poolSeconds += pools;
        state.SetIterationTime(pools);
    }
    if (d3d9_test::drawCounters(g_d3dDevice).draws != 2 * geometriesPerFrame * state.iterations())
        state.SkipWithError("a draw was refused");
    bench::reportRatio(state, poolSeconds, directSeconds, 2, "pools", "direct");
}

BENCHMARK(BM_PoolGeometryAgainstDirectDraws)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
