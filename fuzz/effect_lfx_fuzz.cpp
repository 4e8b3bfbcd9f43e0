// Loads arbitrary bytes as an effect file, then instantiates and compiles variants across its space
// and moves a binding through every dimension. A refused file is fine; a read outside the effect's
// tables or the file's buffer is not.

#include "d3dapp/framework_globals.h"
#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"
#include "tests/platform/d3d9/runtime_fixture.h"
#include "tests/vfs/memory_archive.h"
#include "vfs/vfs_manager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Compiling runs the effect compiler over the rest of the file: only small files are compiled, so
// that the header parser gets most of the time.
constexpr std::size_t largestCompiled = 4096;
bool compileVariants = true;

// A device to compile on, and a working folder of its own: without a "data" folder there, variants
// compile without the shader cache and nothing is written.
void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    char folder[] = "/tmp/effect-lfx-fuzz-XXXXXX";
    if (!mkdtemp(folder))
        __builtin_trap();
    std::filesystem::current_path(folder);
    g_d3d = d3d9_testing::sampleRuntime("small_card.d3d9").release();
    D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters(64, 64);
    if (g_d3d == nullptr || FAILED(g_d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9_testing::window(),
                                                       d3d9_testing::hardwareFlags, &params, &g_d3dDevice)))
        __builtin_trap();
    FxFlags::init();
    FxParams::init();
    EffectTech::createSharedPool();
}

void exercise(Effect& effect)
{
    const std::int32_t total = effect.variantTotal;
    for (std::int32_t linear : {0, total / 2, total - 1}) {
        std::int32_t handle = ~linear;
        effect.compileTech(handle, compileVariants);
    }
    Material material;
    material.effect = &effect;
    EffectBinding binding;
    binding.init(&material);
    for (std::int32_t d = 0; d < effect.dimCount; ++d) {
        const Effect::Dim& dim = effect.dims[d];
        for (std::uint32_t v = 0; v < dim.valueCount; ++v)
            binding.setFlag(dim.flag, std::int16_t(dim.values[v].code));
        binding.getFlag(dim.flag);
    }
    if (binding.variant < 0)
        effect.compileTech(binding.variant, compileVariants);
    const float values[16] = {};
    binding.copyInstance_mWorld(values);
    binding.copyInstance_vInstData1(values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUpOnce();
    compileVariants = size <= largestCompiled;
    memory_archive::archives()["pack"] = {
        {"fx.lfx", std::string(reinterpret_cast<const char*>(data), size)},
        {"lib.lfx", "float4 vAmbient;\n"},
        {"shadowcast.lfx", "float4x4 mWorld;\nfloat4 VS(float4 p : POSITION) : POSITION { return mul(p, mWorld); }\n"
                           "technique Shadowcast { pass P0 { VertexShader = compile vs_2_0 VS(); } }\n"},
    };
    VFS::VFSManager manager;
    manager.registerType(memory_archive::type("memory", ""));
    if (manager.mount("memory", "pack")) {
        if (Effect* effect = Effect::getEffect("fx"))
            exercise(*effect);
        if (Effect* instanced = Effect::getEffect("fx+INSTANCING")) {
            Effect::reloadForFlag(FxFlags::all);
            exercise(*instanced);
        }
    }
    Effect::releaseAll();
    return 0;
}
