// The setters of the global values, generated from the parameter list: each clears the external
// flag and copies its argument into the parameter's global value.

#include "render/shaders/fx_param_texture.h"
#include "render/shaders/fx_params.h"

#include <cstring>

namespace {

// The parameter's global value, made ready to hold a value inline.
FxParamValue& global(std::uint32_t id)
{
    FxParamValue& value = *FxParams::globalValue(id);
    value.external = false;
    return value;
}

template <std::uint32_t n>
void store(std::uint32_t id, const float* values, FxParamArgument::Floats<n>)
{
    std::memcpy(global(id).data, values, n * sizeof(float));
}

void store(std::uint32_t id, float value, FxParamArgument::Float)
{
    std::memcpy(global(id).data, &value, sizeof value);
}

void store(std::uint32_t id, CTexture* texture, FxParamArgument::Texture)
{
    storeTexture(global(id), texture);
}

} // namespace

// Each setter names its parameter's id, so a global value never needs a lookup by name. A
// parameter of another scope has no global value: its setter stores nothing.
#define FX_PARAM_SETTER(name, scope, type, setter, copy)                                                               \
    FX_PARAM_IF_##setter(void FxParams::set_##name(FxParamArgument::setter::Type value) {                              \
        if constexpr (FxScope##scope == FxScopeGlobal)                                                                 \
            store(FxParams::name, value, FxParamArgument::setter{});                                                   \
    })
FX_PARAM_LIST(FX_PARAM_SETTER)
#undef FX_PARAM_SETTER
