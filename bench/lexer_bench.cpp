// The lexer over a large effect-like text, against a plain loop that scans the same bytes for the
// starts of words. The run ends with the ratio of the two times.

#include "core/lexer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// About 1.5 MB of effect source: parameters, annotations, techniques, numbers, strings and comments.
const std::string& effectText()
{
    static const std::string text = [] {
        std::string out;
        char block[1024];
        for (int i = 0; out.size() < 1536 * 1024; ++i) {
            std::snprintf(block, sizeof block,
                          "// Material %d: lit, textured\n"
                          "float4x4 worldViewProj%d : WORLDVIEWPROJECTION;\n"
                          "texture diffuseMap%d < string file = \"textures/stone%d.dds\"; int mips = %d; >;\n"
                          "float3 lightDir%d = { -0.577, 0.577, -.577 };\n"
                          "float shininess%d = %d.25e1;\n"
                          "/* pass setup for\n   variant %d */\n"
                          "technique Opaque%d\n{\n    pass P0\n    {\n"
                          "        VertexShader = compile vs_3_0 mainVS(%d, 0.5, lightDir%d);\n"
                          "        ZEnable = true; AlphaBlendEnable = false; CullMode = %d;\n"
                          "        PixelShader = compile ps_3_0 mainPS(diffuseMap%d->rgb);\n    }\n}\n\n",
                          i, i, i, i % 97, i % 13, i, i, i % 50, i, i, i % 7, i, i % 3, i);
            out += block;
        }
        return out;
    }();
    return text;
}

void LexerReadToken(benchmark::State& state)
{
    const std::string& text = effectText();
    for (auto _ : state) {
        Lexer lexer(text.data(), static_cast<int>(text.size()), "bench.lfx");
        LexerToken token;
        int tokens = 0;
        while (lexer.ReadToken(token))
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The floor: one pass over the bytes, counting where runs of non-blank bytes start.
void ByteScan(benchmark::State& state)
{
    const std::string& text = effectText();
    for (auto _ : state) {
        int words = 0;
        bool inWord = false;
        for (const char c : text) {
            const bool wordByte = static_cast<signed char>(c) > 0x20;
            words += wordByte && !inWord;
            inWord = wordByte;
        }
        benchmark::DoNotOptimize(words);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(LexerReadToken);
BENCHMARK(ByteScan);

// The console report, and the real times kept by benchmark name for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    // Prints measured / floor when both ran.
    void printRatio(const std::string& measured, const std::string& floor) const
    {
        if (times_.count(measured) && times_.count(floor))
            std::printf("%s / %s over %zu bytes: %.2f\n", measured.c_str(), floor.c_str(), effectText().size(),
                        times_.at(measured) / times_.at(floor));
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("LexerReadToken", "ByteScan");
    return 0;
}
