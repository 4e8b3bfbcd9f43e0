#pragma once

// The shader parameter registry: the 67 effect variables the engine feeds, by id, name, scope and
// value type; the process-wide global values of the parameters of global scope, with one setter per
// parameter; and the override flags that keep a global value out of the effects.

#include "render/shaders/fx_param_list.h"
#include "render/shaders/fx_param_value.h"

#include <cstdint>

enum FxParamScope : std::uint32_t {
    FxScopeGlobal = 0,
    FxScopeMaterial = 1,
    FxScopeInstance = 2,
};

enum FxParamType : std::uint32_t {
    FxTypeInt = 0,
    FxTypeInt4 = 1,
    FxTypeFloat = 2,
    FxTypeFloat4 = 3,
    FxTypeFloat4x4 = 4,
    FxTypeTexture = 5,
    FxTypeLightInfo = 6,
};

struct FxParamTypeDesc {
    std::uint32_t type;
    std::uint32_t bytes;
    std::uint32_t floats; // floats one element occupies when uploaded as a float array
};

struct FxParamDesc {
    std::uint32_t id;
    const char* name;
    std::uint32_t scope;
    std::uint32_t type;
};

namespace FxParams {

// The parameters' ids: FxParams::mWorld is 0, FxParams::vGamma 66.
enum Id : std::uint32_t {
#define FX_PARAM_ID(name, ...) name,
    FX_PARAM_LIST(FX_PARAM_ID)
#undef FX_PARAM_ID
};

// One per row of the list.
#define FX_PARAM_ONE(...) +1
inline constexpr std::uint32_t count = 0 FX_PARAM_LIST(FX_PARAM_ONE);
#undef FX_PARAM_ONE
inline constexpr std::uint32_t scopeCount = 3;
// The id that stands for "no parameter".
inline constexpr std::uint32_t none = count;

// The row of an id below `count`; null for any other id.
const FxParamDesc* desc(std::uint32_t id);
const FxParamTypeDesc& typeDesc(std::uint32_t type);
// The id of the row of that name (byte for byte), or `none`.
std::uint32_t idByName(const char* name);

// The global value of a parameter of global scope; null for other scopes and ids.
FxParamValue* globalValue(std::uint32_t id);
std::uint32_t globalValueCount();
// The i-th record of the values pool (i below `count`); null for any other index.
FxParamValue* poolValue(std::uint32_t i);
// Gives every parameter of global scope a zeroed global value from the pool.
void init();
void shutdown();

// While a parameter's override byte is set, its global value is not uploaded into the effects.
void initOverrides();
void resetOverrides();
void shutdownOverrides();
bool isOverridden(std::uint32_t id);

// The global setters FxParams::set_<name> of the list: each clears the external flag of the
// parameter's global value and copies its argument into it. "fAlphaFactor" is an instance
// parameter without a global value: its setter does nothing (bindings carry its values).
#define FX_PARAM_SETTER_DECLARATION(name, scope, type, setter, copy)                                                   \
    FX_PARAM_IF_##setter(void set_##name(FxParamArgument::setter::Type value);)
FX_PARAM_LIST(FX_PARAM_SETTER_DECLARATION)
#undef FX_PARAM_SETTER_DECLARATION

} // namespace FxParams
