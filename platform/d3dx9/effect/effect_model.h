#pragma once

// What a compiled effect holds: parameters with their types, defaults, annotations and sampler
// states; techniques with annotations and passes; per pass its states and its shaders, each with
// the globals it uses and its constant table. The compiler fills it, the compiled form stores
// it, and effects run from it.

#include "platform/d3d9/shader_function.h"
#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "platform/d3dx9/effect/token.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dxfx {

inline constexpr std::uint32_t noIndex = 0xFFFFFFFFu;

// A named scalar value: bool and int as integers, float as its bits, string as text.
struct Annotation {
    std::string name;
    D3DXPARAMETER_TYPE type = D3DXPT_INT;
    std::uint32_t bits = 0;
    std::string text;
};

// A render state (of a pass) or a sampler state (of a sampler) and its value.
struct StateAssignment {
    std::uint32_t state = 0;
    std::uint32_t value = 0;
};

struct Parameter {
    std::string name;
    std::string semantic;
    D3DXPARAMETER_CLASS parameterClass = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE type = D3DXPT_FLOAT;
    std::uint32_t rows = 1;
    std::uint32_t columns = 1;
    // 0 when the parameter is no array.
    std::uint32_t elements = 0;
    bool shared = false;
    std::vector<Annotation> annotations;
    // Numeric parameters: rows x columns x elements values (floats as bits), row after row.
    std::vector<std::uint32_t> defaultValue;
    // Strings: the text.
    std::string text;
    // Samplers: the texture parameter they read, and their states.
    std::uint32_t texture = noIndex;
    std::vector<StateAssignment> samplerStates;

    bool isNumeric() const { return type == D3DXPT_BOOL || type == D3DXPT_INT || type == D3DXPT_FLOAT; }
    bool isTexture() const { return type >= D3DXPT_TEXTURE && type <= D3DXPT_TEXTURECUBE; }
    bool isSampler() const { return type >= D3DXPT_SAMPLER && type <= D3DXPT_SAMPLERCUBE; }
    std::uint32_t elementCount() const { return elements == 0 ? 1 : elements; }
    // Values of the whole parameter (numeric ones).
    std::uint32_t valueCount() const { return rows * columns * elementCount(); }
};

// One global a shader uses and the registers it has.
struct ShaderConstant {
    std::uint32_t parameter = 0;
    D3DXREGISTER_SET set = D3DXRS_FLOAT4;
    std::uint32_t index = 0;
    std::uint32_t count = 0;
};

struct Shader {
    bool present = false;
    d3d9rt::ShaderKind kind = d3d9rt::ShaderKind::Vertex;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::string function;
    // The globals it uses, in order of first use, textures through their samplers included.
    std::vector<std::uint32_t> uses;
    // The used globals that have registers.
    std::vector<ShaderConstant> constants;
    // The compile statement and the names in its arguments, for the usage analysis and its
    // errors (not stored in the compiled form).
    SourceLocation where;
    std::vector<std::string> argumentNames;
};

struct Pass {
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<StateAssignment> states;
    Shader vertexShader;
    Shader pixelShader;
};

struct Technique {
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<Pass> passes;
};

// Registers a shader of this kind has in each set, indexed by D3DXREGISTER_SET.
inline std::array<std::uint32_t, 4> registerLimits(d3d9rt::ShaderKind kind)
{
    return kind == d3d9rt::ShaderKind::Vertex ? std::array<std::uint32_t, 4>{16, 16, 256, 4}
                                              : std::array<std::uint32_t, 4>{16, 16, 224, 16};
}

struct EffectModel {
    std::vector<Parameter> parameters;
    std::vector<Technique> techniques;
};

} // namespace d3dxfx
