/*
 * Checks the effect parser through the model it builds, without a device. Source text goes through
 * compile, which gives back a model or an error text. The model keeps each parameter once, and
 * shaders and samplers refer to it by index, so the helpers here turn names into parameters and
 * indexes into names. The tests cover what is read from the source, which globals a shader uses,
 * how registers are assigned, and the exact wording and position of errors.
 */
#include "compile_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

namespace {

using namespace d3dxfx;
using d3dx9_testing::compile;
using d3dx9_testing::Compiled;

// The name must be in the model. The reference points into the model, so the compiled result has
// to outlive it.
const Parameter& parameter(const EffectModel& model, const std::string& name)
{
    const auto found = std::find_if(model.parameters.begin(), model.parameters.end(),
                                    [&](const Parameter& p) { return p.name == name; });
    EXPECT_NE(found, model.parameters.end()) << name;
    return *found;
}

// Keeps the order of the shader's list, so comparisons check the order of use as well as the
// names.
std::vector<std::string> usedNames(const EffectModel& model, const Shader& shader)
{
    std::vector<std::string> names;
    for (const std::uint32_t used : shader.uses)
        names.push_back(model.parameters[used].name);
    return names;
}

// Transform and worldViewProj come from the included file. QUALITY is not defined by default, so
// #if takes it as 0 and the second technique is left out. The static scale is a global that is no
// parameter.
const std::string lighting = R"(
#include "common.fxh"
float4 lightColor : DIFFUSE < string UIName = "Light"; >;
float4 fogColor;
float4 instanceData[40];
int instanceDataSize;
bool useFog = true;
shared float time;
static float scale = 2;
texture diffuseMap;
sampler2D diffuseSampler = sampler_state { Texture = <diffuseMap>; MinFilter = Linear; AddressU = Clamp; };
struct VertexOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };

float4 Fog(float4 c) { return useFog ? lerp(c, fogColor, 0.5) : c; }
VertexOut MainVS(float4 p : POSITION, uniform int count)
{
    VertexOut o;
    o.pos = Transform(p) + instanceData[instanceDataSize] * scale;
    o.uv = p.xy;
    return o;
}
float4 MainPS(VertexOut i) : COLOR { return Fog(tex2D(diffuseSampler, i.uv) * lightColor); }

technique Opaque < bool instanced = true; int maxInstances = 40; float bias = 0.25; >
{
    pass P0
    {
        VertexShader = compile vs_3_0 MainVS(time);
        PixelShader = compile ps_3_0 MainPS();
        ZEnable = true; ZFunc = LessEqual; CullMode = None; ColorWriteEnable = Red | Green | Blue;
    }
    pass P1 { VertexShader = compile vs_2_0 MainVS(1); PixelShader = NULL; AlphaBlendEnable = TRUE; SrcBlend = SrcAlpha; }
}
#if QUALITY == 2
technique Transparent { pass { PixelShader = compile ps_2_0 MainPS(); } }
#endif
)";

TEST(EffectParser, ReadsParametersTechniquesAndPasses)
{
    const Compiled compiled = compile(lighting);
    ASSERT_EQ(compiled.error, "");
    const EffectModel& model = compiled.effect.model;
    EXPECT_EQ(parameter(model, "instanceData").elements, 40u);
    EXPECT_EQ(parameter(model, "lightColor").semantic, "DIFFUSE");
    EXPECT_EQ(parameter(model, "lightColor").annotations.at(0).text, "Light");
    EXPECT_TRUE(parameter(model, "time").shared);
    // Default values are kept as raw 32-bit words, so true is stored as 1.
    EXPECT_EQ(parameter(model, "useFog").defaultValue, std::vector<std::uint32_t>{1});
    EXPECT_EQ(parameter(model, "worldViewProj").parameterClass, D3DXPC_MATRIX_ROWS);
    EXPECT_TRUE(std::none_of(model.parameters.begin(), model.parameters.end(),
                             [](const Parameter& p) { return p.name == "scale"; }));
    const Parameter& sampler = parameter(model, "diffuseSampler");
    // The texture is held as an index into the same parameter list, not as a name.
    EXPECT_EQ(model.parameters.at(sampler.texture).name, "diffuseMap");
    // Texture is kept apart as that index, which leaves MinFilter and AddressU.
    EXPECT_EQ(sampler.samplerStates.size(), 2u);

    ASSERT_EQ(model.techniques.size(), 1u);
    const Technique& opaque = model.techniques[0];
    ASSERT_EQ(opaque.annotations.size(), 3u);
    // Annotations store bits whatever their type: bool and int compare directly, while the float
    // has to be cast back.
    EXPECT_EQ(opaque.annotations[0].bits, 1u);
    EXPECT_EQ(opaque.annotations[1].bits, 40u);
    EXPECT_EQ(std::bit_cast<float>(opaque.annotations[2].bits), 0.25f);
    ASSERT_EQ(opaque.passes.size(), 2u);
    const Pass& first = opaque.passes[0];
    EXPECT_EQ(first.vertexShader.function, "MainVS");
    EXPECT_EQ(first.vertexShader.major, 3u);
    // Only the render states count here. The two shader assignments are kept in fields of their
    // own.
    EXPECT_EQ(first.states.size(), 4u);
    EXPECT_EQ(first.states[3].value, 7u); // Red | Green | Blue
    EXPECT_FALSE(opaque.passes[1].pixelShader.present);

    // The same source gains its second technique once the macro makes the #if true.
    EXPECT_EQ(compile(lighting, {{"QUALITY", "2"}}).effect.model.techniques.size(), 2u);
}

TEST(EffectParser, ShadersUseGlobalsThroughCalledFunctionsAndSamplers)
{
    const Compiled compiled = compile(lighting);
    ASSERT_EQ(compiled.error, "");
    const EffectModel& model = compiled.effect.model;
    const Pass& pass = model.techniques[0].passes[0];
    // time comes first because it is the argument bound to count in the compile expression.
    // worldViewProj is reached through Transform, and scale is missing because it is static.
    EXPECT_EQ(usedNames(model, pass.vertexShader),
              (std::vector<std::string>{"time", "worldViewProj", "instanceData", "instanceDataSize"}));
    // The body of Fog is followed before its argument, so useFog and fogColor lead. A sampler
    // brings its texture in right behind it, although the shader never names diffuseMap.
    EXPECT_EQ(usedNames(model, pass.pixelShader),
              (std::vector<std::string>{"useFog", "fogColor", "diffuseSampler", "diffuseMap", "lightColor"}));
}

TEST(EffectParser, AssignsRegistersInOrderOfFirstUse)
{
    // The first value has the row-major bit set and the second has not, so the same source is
    // packed both ways.
    for (const DWORD flags : {DWORD{0x108}, DWORD{0x100}}) {
        // Declared as bones, tint, count, on, s but read as on, tint, count, bones, s, so order of
        // use and order of declaration cannot be confused.
        const Compiled compiled = compile("float4x3 bones[2]; float4 tint; int count; bool on; sampler s;\n"
                                          "float4 vs() : POSITION { return on ? tint * count : bones[0][0] + tex2D(s, 0); }\n"
                                          "technique T { pass { VertexShader = compile vs_3_0 vs(); } }",
                                          {}, flags);
        ASSERT_EQ(compiled.error, "");
        const std::vector<ShaderConstant>& constants = compiled.effect.model.techniques[0].passes[0].vertexShader.constants;
        ASSERT_EQ(constants.size(), 5u);
        const bool rowMajor = flags & D3DXSHADER_PACKMATRIX_ROWMAJOR;
        // on, tint, count, bones, s
        EXPECT_EQ(constants[0].set, D3DXRS_BOOL);
        EXPECT_EQ(constants[1].set, D3DXRS_FLOAT4);
        // Each register set counts from 0 by itself. The bool before tint takes no float register,
        // and the int after it does not move bones past 1.
        EXPECT_EQ(constants[1].index, 0u);
        EXPECT_EQ(constants[2].set, D3DXRS_INT4);
        EXPECT_EQ(constants[3].index, 1u);
        // A float4x3 has four rows of three. Packed by rows each matrix takes 4 registers, by
        // columns 3, so two of them take 8 or 6.
        EXPECT_EQ(constants[3].count, rowMajor ? 8u : 6u);
        EXPECT_EQ(constants[4].set, D3DXRS_SAMPLER);
        // Parameters stay in declaration order, so index 0 is bones, although it comes fourth
        // among the constants.
        EXPECT_EQ(compiled.effect.model.parameters[0].parameterClass,
                  rowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS);
    }
}

struct ErrorCase {
    const char* name;
    std::string source;
    std::string error;
};

// Lets GoogleTest print the case's name instead of its bytes when a case fails.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class EffectErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(EffectErrors, NameTheFileLineAndColumn)
{
    EXPECT_EQ(compile(GetParam().source).error, GetParam().error);
}

const std::string pass = "float4 f() : COLOR { return 0; }\ntechnique T { pass P {\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, EffectErrors,
    testing::Values(
        ErrorCase{"unknown state", pass + "  Frobnicate = 1;\n} }", "memory(3,3): error: unknown state 'Frobnicate'"},
        ErrorCase{"unknown state value", pass + "ZFunc = Sometimes;\n} }",
                  "memory(3,9): error: unknown value 'Sometimes' for state 'ZFunc'"},
        ErrorCase{"unknown type", "float5 x;", "memory(1,1): error: unknown type 'float5'"},
        ErrorCase{"unbalanced braces", pass + "PixelShader = compile ps_2_0 f();\n",
                  "memory(2,22): error: '{' has no matching '}'"},
        ErrorCase{"unbalanced function body", "float4 f() {\n return 0;", "memory(1,12): error: '{' has no matching '}'"},
        ErrorCase{"missing semicolon", "float4 a\nfloat4 b;", "memory(2,1): error: unexpected 'float4', expected ';'"},
        ErrorCase{"unknown function", pass + "VertexShader = compile vs_3_0 g();\n} }",
                  "memory(3,16): error: unknown function 'g'"},
        ErrorCase{"profile of the wrong kind", pass + "PixelShader = compile vs_3_0 f();\n} }",
                  "memory(3,23): error: invalid profile 'vs_3_0' for a pixel shader"},
        ErrorCase{"sampler of no texture", "float t; sampler s = sampler_state { Texture = <t>; };",
                  "memory(1,49): error: 't' is no texture"},
        ErrorCase{"redefinition", "float a;\nint a;", "memory(2,5): error: redefinition of 'a'"},
        ErrorCase{"struct parameter", "struct S { float a; };\nS s;", "memory(2,3): error: 's' cannot be a parameter of type 'S'"},
        ErrorCase{"too many registers", "float4 big[300];\nfloat4 f() : POSITION { return big[0]; }\n"
                  "technique T { pass { VertexShader = compile vs_3_0 f(); } }",
                  "memory(3,37): error: 'f' needs more than 256 float registers"},
        ErrorCase{"error in an include", "#include \"common.fxh\"\nfloat4x4 worldViewProj;",
                  "memory(2,10): error: redefinition of 'worldViewProj'"}));

} // namespace
