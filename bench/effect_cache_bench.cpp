// Asking for the effect of a variant whose record lies in the shader cache behind 1,000 records of
// other variants, against compiling it: the hit looks the record up (the cache's index is built by the
// first one) and creates the effect from the stored bytes, and should cost at most a tenth of the
// compilation.

#include "bench/alternating_ratio.h"
#include "d3dapp/framework_globals.h"
#include "platform/win32/path_translation.h"
#include "render/effects/compile/cached_compile.h"
#include "render/effects/compile/shader_cache.h"
#include "render/effects/file/effect.h"
#include "tests/platform/d3d9/runtime_fixture.h"
#include "tests/platform/win32/temp_folder.h"
#include "tests/render/effects/effect_views.h"
#include "vfs/vfs_manager.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using FxFlags::ANIMATION_TYPE, FxFlags::QUALITY, FxFlags::SHADER_VERSION;
const EffectDefine wanted[] = {{SHADER_VERSION, 3}, {ANIMATION_TYPE, 1}, {QUALITY, 2}};
constexpr int otherRecords = 1000;

// The lit effect of the test data on a device, with a cache file in the folder archive "Data" of a
// temporary working folder.
class CachedVariant {
public:
    CachedVariant()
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

        // Records of other variants of the same size as the wanted one, then the wanted one.
        ID3DXEffect* first = createVariantEffect({source, nullptr}, wanted, 3, "lit", nullptr);
        if (!first)
            std::abort();
        first->Release();
        const std::string wantedRecord = folder.read("data/shaders.cache");
        const std::vector<std::uint8_t> data(wantedRecord.begin() + ShaderCache::headerSize, wantedRecord.end());
        std::string file;
        for (int i = 0; i < otherRecords; ++i) {
            const EffectDefine other[] = {{SHADER_VERSION, std::uint16_t(100 + i)}, {QUALITY, 2}};
            const std::vector<std::uint8_t> record = ShaderCache::encode("lit", other, 2, data);
            file.append(record.begin(), record.end());
        }
        folder.write("data/shaders.cache", file + wantedRecord);
        cacheBytes = file.size() + wantedRecord.size();
        manager.refreshArchive("Data");
    }

    ~CachedVariant()
    {
        Effect::releaseAll();
        g_d3dDevice->Release();
        g_d3dDevice = nullptr;
    }

    std::size_t cacheBytes = 0;

    void askForHit() const
    {
        ID3DXEffect* effect = createVariantEffect({source, nullptr}, wanted, 3, "lit", nullptr);
        if (!effect)
            std::abort();
        effect->Release();
    }

    void compile() const
    {
        ID3DXEffectCompiler* compiler = nullptr;
        ID3DXBuffer* compiled = nullptr;
        ID3DXEffect* effect = nullptr;
        const D3DXMACRO macros[] = {{"SHADER_VERSION", "30"}, {"ANIMATION_TYPE", "SKINED"}, {"QUALITY", "high"},
                                    {nullptr, nullptr}};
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

private:
    CurrentDirectoryGuard directory;
    TempFolder folder;
    d3d9_testing::Ref<IDirect3D9> d3d;
    VFS::VFSManager manager;
    std::string source;
};

void cacheHitVersusCompile(benchmark::State& state)
{
    const CachedVariant variant;
    state.counters["records"] = otherRecords + 1;
    state.counters["cache_kb"] = double(variant.cacheBytes) / 1024;
    bench::compareAlternately(
        state, [&] { variant.askForHit(); }, [&] { variant.compile(); }, 0.1, "hit", "compile");
}

BENCHMARK(cacheHitVersusCompile)->Unit(benchmark::kMillisecond);

} // namespace
