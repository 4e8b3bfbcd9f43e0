// Loads arbitrary bytes as an effect file, then instantiates and compiles variants across its space
// and moves a binding through every dimension. A refused file is fine; a read outside the effect's
// tables or the file's buffer is not.

#include "render/effects/effect.h"
#include "render/effects/effect_binding.h"
#include "render/effects/material.h"
#include "render/effects/variant_compiler.h"
#include "tests/vfs/memory_archive.h"
#include "vfs/vfs_manager.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Compiles nothing and supplies no pass type: the fuzzed part ends where compilation begins.
class NoCompiler : public VariantCompiler {
public:
    bool compile(EffectTech& tech, const Lexer&, const EffectDefine*, std::uint32_t, std::uint32_t*, std::uint32_t*,
                 const char*) override
    {
        tech.compiled = true;
        return true;
    }

    bool shareFrom(EffectTech& tech, const EffectTech&, const std::uint32_t*, std::uint32_t) override
    {
        tech.compiled = true;
        return true;
    }
};

void setUpOnce()
{
    static NoCompiler compiler;
    static bool done = false;
    if (done)
        return;
    done = true;
    FxFlags::init();
    FxParams::init();
    VariantCompiler::install(&compiler);
}

void exercise(Effect& effect)
{
    const std::int32_t total = effect.variantTotal;
    for (std::int32_t linear : {0, total / 2, total - 1}) {
        std::int32_t handle = ~linear;
        effect.compileTech(handle, true);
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
        effect.compileTech(binding.variant, true);
    const float values[16] = {};
    binding.copyInstance_mWorld(values);
    binding.copyInstance_vInstData1(values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUpOnce();
    memory_archive::archives()["pack"] = {
        {"fx.lfx", std::string(reinterpret_cast<const char*>(data), size)},
        {"lib.lfx", "float4 vAmbient;\n"},
        {"shadowcast.lfx", "technique Shadowcast {}\n"},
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
