// The constant rows of the shader parameters and of their value types.

#include "render/shaders/fx_params.h"

#include <cstring>

namespace {

// Rows stand in the order of FxParamType, because typeDesc uses the type as the index.
// FxTypeFloat4x4 takes 64 bytes, 16 floats, which fills FxParamValue::data exactly.
const FxParamTypeDesc types[] = {
    {FxTypeInt, 4, 1},       {FxTypeInt4, 16, 4},      {FxTypeFloat, 4, 1},     {FxTypeFloat4, 16, 4},
    {FxTypeFloat4x4, 64, 16}, {FxTypeTexture, 0, 0}, {FxTypeLightInfo, 32, 8},
};

// Built from the same list as the Id enum, so the row at index i has id i.
const FxParamDesc registry[FxParams::count] = {
#define FX_PARAM_ROW(name, scope, type, setter, copy) {FxParams::name, #name, FxScope##scope, FxType##type},
    FX_PARAM_LIST(FX_PARAM_ROW)
#undef FX_PARAM_ROW
};

} // namespace

namespace FxParams {

const FxParamDesc* desc(std::uint32_t id)
{
    return id < count ? &registry[id] : nullptr;
}

const FxParamTypeDesc& typeDesc(std::uint32_t type)
{
    // The type must be an FxParamType value, since the index is not checked.
    return types[type];
}

std::uint32_t idByName(const char* name)
{
    for (const FxParamDesc& param : registry) {
        if (std::strcmp(param.name, name) == 0)
            return param.id;
    }
    return none;
}

} // namespace FxParams
