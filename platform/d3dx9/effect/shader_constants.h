#pragma once

// Values of numeric parameters and constants, and how they land in a shader's registers.
// Values are kept as 32-bit words in their own type: float bits, int, or bool as 0/1.

#include "platform/d3d9/shader_function.h"
#include "platform/d3dx9/effect/d3dx9_effect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace d3dxfx {

// A float, int or bool given by the caller, as a word of the type.
std::uint32_t wordFromFloat(D3DXPARAMETER_TYPE type, float value);
std::uint32_t wordFromInt(D3DXPARAMETER_TYPE type, int value);
// A word of the type read as a float, int or bool.
float floatFromWord(D3DXPARAMETER_TYPE type, std::uint32_t word);
int intFromWord(D3DXPARAMETER_TYPE type, std::uint32_t word);

// Where a numeric constant or sampler of a shader lives and what its values look like.
struct ConstantLayout {
    D3DXPARAMETER_CLASS parameterClass = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE type = D3DXPT_FLOAT;
    std::uint32_t rows = 1;
    std::uint32_t columns = 1;
    std::uint32_t elements = 0;
    D3DXREGISTER_SET set = D3DXRS_FLOAT4;
    std::uint32_t index = 0;
    std::uint32_t count = 0;
};

// Writes the first valueCount values (row after row, element after element) into the constant's
// registers on the device: the registers that receive a value, never past the constant's own.
// Matrices go one register per row (MATRIX_ROWS) or per column (MATRIX_COLUMNS).
HRESULT writeConstant(IDirect3DDevice9& device, d3d9rt::ShaderKind kind, const ConstantLayout& layout,
                      const std::uint32_t* values, std::size_t valueCount);
// The same with the caller's floats, each taken as a word of the constant's type.
HRESULT writeFloatConstant(IDirect3DDevice9& device, d3d9rt::ShaderKind kind, const ConstantLayout& layout,
                           const float* values, std::size_t valueCount);

// The device's sampler stage of a shader's sampler register.
DWORD samplerStage(d3d9rt::ShaderKind kind, std::uint32_t samplerRegister);

// A named constant of a shader function's constant table.
struct NamedConstant {
    std::string name;
    ConstantLayout layout;
};

// The tag of the comment block that carries a shader function's constant table.
inline constexpr DWORD constantTableTag = 0x42415443; // "CTAB"

// The comment block (tag first) of these constants, and its contents read back; nothing when the
// contents are inconsistent.
std::vector<DWORD> encodeConstantTable(const std::vector<NamedConstant>& constants);
std::optional<std::vector<NamedConstant>> decodeConstantTable(const std::vector<DWORD>& contents);

} // namespace d3dxfx
