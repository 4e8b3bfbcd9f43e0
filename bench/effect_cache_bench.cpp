// The shader cache against the compiler, on the lit effect of the test data:
// - a hit on a record that lies behind 1,000 records of other variants, against compiling the variant:
//   the hit looks the record up (the cache's index is built by the first one) and creates the effect
//   from the stored bytes, and should cost at most a tenth of the compilation;
// - a cold fill, a game's first run, compiling thousands of distinct variants one after another: the
//   mean miss of the last tenth against that of the first tenth, which should stay within 1.2. A miss
//   costs its compilation and its own record, not the whole file written before it.

#include "bench/alternating_ratio.h"
#include "d3dapp/framework_globals.h"
#include "platform/win32/path_translation.h"
#include "render/effects/compile/cached_compile.h"
#include "render/effects/compile/shader_cache.h"
#include "render/effects/compile/shader_cache_index.h"
#include "render/effects/file/effect.h"
#include "tests/platform/d3d9/runtime_fixture.h"
#include "tests/platform/win32/temp_folder.h"
#include "tests/render/effects/effect_views.h"
#include "vfs/vfs_manager.h"

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

using FxFlags::ANIMATION_TYPE, FxFlags::QUALITY, FxFlags::SHADER_VERSION;
const EffectDefine wanted[] = {{SHADER_VERSION, 3}, {ANIMATION_TYPE, 1}, {QUALITY, 2}};
constexpr int otherRecords = 1000;

// The i-th of many distinct variants: a shader version without a value name adds no macro, so every
// one compiles the same text under a key of its own.
struct OtherVariant {
    explicit OtherVariant(int i) : defines{{SHADER_VERSION, std::uint16_t(100 + i)}, {QUALITY, 2}} {}
    EffectDefine defines[2];
};

// The lit effect of the test data on a device, with an empty cache file in the folder archive "Data"
// of a temporary working folder.
class LitEffect {
public:
    LitEffect()
    {
        std::filesystem::current_path(folder.path());
        folder.makeFolder("data");
        d3d = d3d9_testing::sampleRuntime("modern_desktop.d3d9");
        D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters();
        if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9_testing::window(), d3d9_testing::hardwareFlags,
                                             &params, &g_d3dDevice)))
            std::abort();
        FxFlags::init();
        FxParams::init();
        if (!manager.mount("filesystem", win32::toDrivePath(EFFECT_TEST_DATA)) || !manager.mount("filesystem", "Data"))
            std::abort();
        Effect* lit = Effect::getEffect("lit");
        if (!lit)
            std::abort();
        source = std::string(EffectView(*lit).sources()[0].lexer.RemainingText());
    }

    ~LitEffect()
    {
        Effect::releaseAll();
        g_d3dDevice->Release();
        g_d3dDevice = nullptr;
    }

    LitEffect(const LitEffect&) = delete;
    LitEffect& operator=(const LitEffect&) = delete;

    // The variant's effect through the shader cache.
    void create(const EffectDefine* defines, std::uint32_t count) const
    {
        ID3DXEffect* effect = createVariantEffect({source, nullptr}, defines, count, "lit", nullptr);
        if (!effect)
            std::abort();
        effect->Release();
    }

    // The variant's effect straight from the compiler, without the cache.
    void compile(const D3DXMACRO* macros) const
    {
        ID3DXEffectCompiler* compiler = nullptr;
        ID3DXBuffer* compiled = nullptr;
        ID3DXEffect* effect = nullptr;
        constexpr DWORD flags = D3DXSHADER_NO_PRESHADER | D3DXSHADER_PACKMATRIX_ROWMAJOR;
        if (FAILED(D3DXCreateEffectCompiler(source.data(), UINT(source.size()), macros, nullptr, flags, &compiler,
                                            nullptr)) ||
            FAILED(compiler->CompileEffect(flags, &compiled, nullptr)) ||
            FAILED(D3DXCreateEffect(g_d3dDevice, compiled->GetBufferPointer(), compiled->GetBufferSize(), macros,
                                    nullptr, flags, nullptr, &effect, nullptr)))
            std::abort();
        effect->Release();
        compiled->Release();
        compiler->Release();
    }

    std::string cache() const { return folder.read("data/shaders.cache"); }

    // Makes the cache file hold these bytes, as another run would have left it, and looks at it afresh
    // as a new run would.
    void writeCache(const std::string& bytes) const
    {
        folder.write("data/shaders.cache", bytes);
        VFS::VFSManager::refreshArchive("Data");
        ShaderCache::forgetIndex();
    }

private:
    CurrentDirectoryGuard directory;
    TempFolder folder;
    d3d9_testing::Ref<IDirect3D9> d3d;
    VFS::VFSManager manager;
    std::string source;
};

void cacheHitVersusCompile(benchmark::State& state)
{
    const LitEffect lit;
    // Records of other variants of the same size as the wanted one, then the wanted one.
    lit.create(wanted, 3);
    const std::string wantedRecord = lit.cache();
    const std::vector<std::uint8_t> data(wantedRecord.begin() + ShaderCache::headerSize, wantedRecord.end());
    std::string file;
    for (int i = 0; i < otherRecords; ++i) {
        const OtherVariant other(i);
        const std::vector<std::uint8_t> record = ShaderCache::encode("lit", other.defines, 2, data);
        file.append(record.begin(), record.end());
    }
    lit.writeCache(file + wantedRecord);

    state.counters["records"] = otherRecords + 1;
    state.counters["cache_kb"] = double(file.size() + wantedRecord.size()) / 1024;
    const D3DXMACRO macros[] = {{"SHADER_VERSION", "30"}, {"ANIMATION_TYPE", "SKINED"}, {"QUALITY", "high"},
                                {nullptr, nullptr}};
    bench::compareAlternately(
        state, [&] { lit.create(wanted, 3); }, [&] { lit.compile(macros); }, 0.1, "hit", "compile");
}

BENCHMARK(cacheHitVersusCompile)->Unit(benchmark::kMillisecond);

double meanOf(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last)
{
    return std::accumulate(first, last, 0.0) / double(last - first);
}

// A first run that compiles range(0) distinct variants into an empty cache, each a miss.
void coldFillLastTenthVersusFirst(benchmark::State& state)
{
    const int variants = int(state.range(0));
    const int tenth = variants / 10;
    double firstTenth = 0;
    double lastTenth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const LitEffect lit;
        std::vector<double> misses;
        state.ResumeTiming();
        for (int i = 0; i < variants; ++i) {
            const OtherVariant variant(i);
            misses.push_back(bench::secondsOf([&] { lit.create(variant.defines, 2); }));
        }
        state.PauseTiming();
        firstTenth += meanOf(misses.begin(), misses.begin() + tenth);
        lastTenth += meanOf(misses.end() - tenth, misses.end());
        state.counters["cache_mb"] = double(lit.cache().size()) / (1024 * 1024);
        state.ResumeTiming();
    }
    bench::reportRatio(state, lastTenth, firstTenth, 1.2, "last_tenth_miss", "first_tenth_miss");
}

BENCHMARK(coldFillLastTenthVersusFirst)->Arg(1000)->Arg(4000)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace
