// Loading a texture through the texture manager should cost little more than copying its file:
// getTexture of a 2048 x 2048 DDS with its mip chain from a folder archive against a memcpy of
// the same file bytes, both timed in the same run; the "ratio" counter is load time / memcpy
// time (target: at most 1.5).

#include "d3dapp/framework_globals.h"
#include "platform/d3dx9/image/dds_format.h"
#include "render/resources/texture.h"
#include "render/resources/texture_manager.h"
#include "tests/platform/d3d9/runtime_fixture.h"
#include "vfs/vfs_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// Writes one DDS file and keeps its bytes in memory, mounts the folder and creates the device and
// texture manager, all before any timing starts. Each iteration then times a load by name through
// the manager, followed by a memcpy of the kept bytes, so both sides handle the same data. The
// load also takes the texture out of the manager again, so that the next iteration does not find
// it still registered.
constexpr UINT edge = 2048;
// The full chain for an edge of 2048: halving it eleven times reaches 1, so levels 0 to 11 make
// 12. A different edge needs a different count.
constexpr UINT levels = 12;

// A folder with the texture file, mounted, and a device for the texture manager.
class BenchSetup {
public:
    BenchSetup() : folder(std::filesystem::temp_directory_path() / ("texture_bench_" + std::to_string(getpid())))
    {
        const auto header = d3dximage::ddsHeader(D3DFMT_A8R8G8B8, edge, edge, levels, false);
        bytes.assign(header->begin(), header->end());
        for (UINT level = 0; level < levels; ++level) {
            const auto size = d3dximage::packedLevelSize(D3DFMT_A8R8G8B8, std::max(1u, edge >> level),
                                                         std::max(1u, edge >> level));
            for (std::size_t i = 0; i < std::size_t{size.rowBytes} * size.rows; ++i)
                bytes.push_back(static_cast<char>(i * 31 + level));
        }
        std::filesystem::create_directories(folder / "textures");
        std::ofstream(folder / "textures" / "big.dds", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The mount below names its folder relative to the current directory, so this has to come
        // first.
        std::filesystem::current_path(folder);
        if (!vfs.mount("filesystem", "textures"))
            std::abort();

        g_d3d = d3d9_testing::sampleRuntime("modern_desktop.d3d9").release();
        D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters(64, 64);
        if (g_d3d == nullptr || FAILED(g_d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9_testing::window(),
                                                           d3d9_testing::hardwareFlags, &params, &g_d3dDevice)))
            std::abort();
        Render::initTextureManager();
    }
    ~BenchSetup()
    {
        // Teardown reverses the set-up: the manager goes while the device still exists, then the
        // device, then the Direct3D object.
        Render::destroyTextureManager();
        g_d3dDevice->Release();
        g_d3d->Release();
        // With an error_code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    const std::filesystem::path folder;
    std::vector<char> bytes;
    VFS::VFSManager vfs;
};

template <class Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TextureLoadAgainstMemcpy(benchmark::State& state)
{
    // Static, so the set-up runs once even when the library calls this function again with another
    // iteration count.
    static BenchSetup setup;
    std::vector<char> copy(setup.bytes.size());
    ResourceMgr& manager = *Render::getTextureManager();
    double loadSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        const double load = secondsOf([&] {
            const SharedPtr<CTexture> texture = manager.getTexture("big.dds", {}, true);
            if (!texture || !texture->isLoaded())
                std::abort();
            benchmark::DoNotOptimize(texture.get());
            // The removal is part of the timed work, and so is dropping the local reference when
            // the lambda returns.
            manager.remove(SharedPtr<Resource>(texture));
        });
        copySeconds += secondsOf([&] {
            std::memcpy(copy.data(), setup.bytes.data(), copy.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
        loadSeconds += load;
        state.SetIterationTime(load);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.bytes.size()));
    state.counters["memcpy_ms"] = copySeconds * 1000 / static_cast<double>(state.iterations());
    // A ratio of sums, not a mean of ratios: loads of 6 and 9 ms against copies of 4 and 6 ms give
    // 15 / 10 = 1.5.
    state.counters["ratio"] = loadSeconds / copySeconds;
}

BENCHMARK(BM_TextureLoadAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
