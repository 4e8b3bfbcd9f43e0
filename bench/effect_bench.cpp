// The effect compiler over an effect of about 2,000 lines with includes, in the same run as the
// preprocessing of that source alone (the parse and the analysis should cost no more than the
// preprocessing: a ratio of at most 2), and D3DXCreateEffect from the compiled bytes against
// compiling them (the gain of the engine's shader cache: a ratio of at most 0.1).

#include "bench/alternating_ratio.h"
#include "platform/d3dx9/effect/preprocessor.h"
#include "tests/platform/d3d9/runtime_fixture.h"
#include "tests/platform/d3dx9/effect/memory_include.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The entry with a null name ends the list. FOG has no value because the source tests it only with
// #ifdef, while SHADER_VERSION is compared as a number. Both compile() and preprocess() pass this
// list, so they take the same conditional branches.
const D3DXMACRO macros[] = {{"SHADER_VERSION", "30"}, {"SKINNING", "true"}, {"FOG", nullptr}, {nullptr, nullptr}};

// Eight include files of shared parameters and helper functions, and a main source of 30
// materials, each with its parameters, shaders and a technique of two passes.
struct LargeEffect {
    // Serves the generated files by name. Its address goes to the compiler and the preprocessor,
    // so it has to live as long as they use it.
    d3dx9_testing::MemoryInclude include;
    std::string source;
    std::size_t lines = 0;

    LargeEffect()
    {
        // Each file is wrapped in its own guard, opened here and closed by the #endif added after
        // the inner loop.
        for (int file = 0; file < 8; ++file) {
            std::string text = "#ifndef COMMON_" + std::to_string(file) + "\n#define COMMON_" + std::to_string(file) + "\n";
            for (int i = 0; i < 12; ++i) {
                // For file 3 and i = 7 the id is 3_7, which gives common3_7, SCALE3_7 and
                // helper3_7. The ids keep names unique across the files, which all end up in one
                // translation unit.
                const std::string id = std::to_string(file) + "_" + std::to_string(i);
                text += "shared float4 common" + id + " : COMMON < string UIName = \"common\"; >;\n"
                        "#define SCALE" + id + "(x) ((x) * common" + id + ".x)\n"
                        "float4 helper" + id + "(float4 v)\n{\n"
                        "    float4 r = v * common" + id + ";\n"
                        "#if SHADER_VERSION >= 30\n    r = lerp(r, v, 0.5);\n#endif\n"
                        "    return SCALE" + id + "(r);\n}\n";
            }
            include.files["common" + std::to_string(file) + ".fxh"] = text + "#endif\n";
            // The include lines come before the materials, whose shaders call the helpers.
            source += "#include \"common" + std::to_string(file) + ".fxh\"\n";
        }
        for (int m = 0; m < 30; ++m) {
            const std::string id = std::to_string(m);
            // Picks an existing helper, as the remainders stay below the 8 files and the 12
            // helpers in each. Material 13 uses helper5_1; the pairs repeat after 24 materials, so
            // material 24 is back at helper0_0. Changing either loop bound above means changing
            // its remainder here.
            const std::string common = std::to_string(m % 8) + "_" + std::to_string(m % 12);
            // Within a material, each name is declared before its use: parameters, structure,
            // shaders, then the technique. Every name carries the material's number, so the 30
            // copies do not clash.
            source += "// Material " + id + "\n"
                      "float4x4 worldViewProj" + id + " : WORLDVIEWPROJECTION;\n"
                      "float4 instanceData" + id + "[16];\nint instanceData" + id + "Size;\n"
                      "float4 tint" + id + " = {1, 0.5, 0.25, 1};\nbool useFog" + id + " = true;\n"
                      "texture diffuseMap" + id + ";\n"
                      "sampler diffuseSampler" + id + " = sampler_state\n{\n    Texture = <diffuseMap" + id + ">;\n"
                      "    MinFilter = Linear;\n    MagFilter = Linear;\n    AddressU = Wrap;\n};\n"
                      "struct VertexOut" + id + "\n{\n    float4 pos : POSITION;\n    float2 uv : TEXCOORD0;\n};\n"
                      "VertexOut" + id + " VS" + id + "(float4 p : POSITION)\n{\n    VertexOut" + id + " o;\n"
                      "    o.pos = helper" + common + "(mul(p, worldViewProj" + id + ")) + instanceData" + id +
                      "[instanceData" + id + "Size];\n    o.uv = p.xy;\n    return o;\n}\n"
                      "float4 PS" + id + "(VertexOut" + id + " i) : COLOR\n{\n"
                      "    float4 c = tex2D(diffuseSampler" + id + ", i.uv) * tint" + id + ";\n"
                      "#ifdef FOG\n    if (useFog" + id + ")\n        c = helper" + common + "(c);\n#endif\n"
                      "    return c;\n}\n"
                      "technique Opaque" + id + " < bool instanced = true; int limit = 16; >\n{\n"
                      "    pass P0\n    {\n        VertexShader = compile vs_3_0 VS" + id + "();\n"
                      "        PixelShader = compile ps_3_0 PS" + id + "(i);\n"
                      "        ZEnable = true;\n        ZWriteEnable = true;\n        CullMode = CCW;\n    }\n"
                      "    pass P1\n    {\n        VertexShader = compile vs_3_0 VS" + id + "();\n"
                      "        PixelShader = NULL;\n        ColorWriteEnable = 0;\n    }\n}\n\n";
        }
        // Counts source lines as written, before any macro or include is expanded. An include file
        // gives 12 times 10 lines plus 3 for its guard, 123 in all.
        lines = static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n'));
        for (const auto& [name, text] : include.files)
            lines += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    // Compiles the whole source anew on every call and returns a buffer that the caller must
    // release. It never returns after a failure.
    ID3DXBuffer* compile()
    {
        ID3DXEffectCompiler* compiler = nullptr;
        ID3DXBuffer* compiled = nullptr;
        ID3DXBuffer* errors = nullptr;
        // The second call runs only if the first succeeded, so compiler is not used while null.
        if (FAILED(D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), macros, &include, 0x108,
                                            &compiler, &errors)) ||
            FAILED(compiler->CompileEffect(0x108, &compiled, &errors))) {
            // The error buffer may be null even on failure, hence the fallback text.
            std::fputs(errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer()) : "no error text\n",
                       stderr);
            std::abort();
        }
        // The compiled bytes are an object with a reference of their own and outlast the compiler.
        compiler->Release();
        return compiled;
    }

    void preprocess()
    {
        // The file names and the preprocessor are made afresh on each call. Guard macros left from
        // an earlier run would make the includes come out empty and the baseline too cheap.
        d3dxfx::FileNames files;
        d3dxfx::Preprocessor preprocessor(files, macros, &include);
        benchmark::DoNotOptimize(preprocessor.run(source));
    }
};

void compileVersusPreprocess(benchmark::State& state)
{
    // Built once, outside the timed work, so generating the text does not count.
    LargeEffect effect;
    state.counters["lines"] = static_cast<double>(effect.lines);
    // With preprocessing at 10 ms, compile() may take up to 20 ms; exactly 20 still counts as
    // within. Releasing the result is part of the timed work.
    bench::compareAlternately(
        state, [&] { effect.compile()->Release(); }, [&] { effect.preprocess(); }, 2.0, "compile", "preprocess");
}

void createVersusCompile(benchmark::State& state)
{
    LargeEffect effect;
    const d3d9_testing::Ref<IDirect3D9> d3d = d3d9_testing::sampleRuntime("modern_desktop.d3d9");
    D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters();
    IDirect3DDevice9* device = nullptr;
    // The null test comes first, so CreateDevice is not called without a runtime.
    if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9_testing::window(), d3d9_testing::hardwareFlags,
                                         &params, &device)))
        std::abort();
    // Compiled once before the timing, so every creation starts from the same bytes.
    ID3DXBuffer* compiled = effect.compile();
    bench::compareAlternately(
        state,
        [&] {
            // The macros and the include handler are null because both were already applied when
            // the bytes were compiled. Each effect is released within its iteration, so none pile
            // up on the device.
            ID3DXEffect* created = nullptr;
            if (FAILED(D3DXCreateEffect(device, compiled->GetBufferPointer(), compiled->GetBufferSize(), nullptr,
                                        nullptr, 0x108, nullptr, &created, nullptr)))
                std::abort();
            created->Release();
        },
        [&] { effect.compile()->Release(); }, 0.1, "create", "compile");
    // The creating lambda reads these bytes and the device by reference, so both can be released
    // only after the comparison has returned.
    compiled->Release();
    device->Release();
}

// The unit affects the benchmark's own time columns; the counters from reportRatio are in
// milliseconds regardless.
BENCHMARK(compileVersusPreprocess)->Unit(benchmark::kMillisecond);
BENCHMARK(createVersusCompile)->Unit(benchmark::kMillisecond);

} // namespace
