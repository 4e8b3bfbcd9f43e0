#pragma once

// The shader flag registry: the 31 named switches from which shader variants are built, their
// values, and the process-wide state of the global flags. A flag's value is a 16-bit code;
// FxFlags::notSet means the flag has no value ("not_used" in effect files).

#include "render/shaders/fx_flag_list.h"

#include <cstdint>

struct CVar;

// Which level sets a flag's value.
enum FxFlagKind : std::uint32_t {
    FxFlagGlobal = 0,
    FxFlagMaterial = 1,
    FxFlagInstance = 2,
};

struct FxFlagValue {
    std::uint16_t code;
    const char* name;
};

struct FxFlagDesc {
    std::uint32_t id;
    const char* name;
    std::uint32_t kind;
    std::uint32_t valueCount;
    FxFlagValue values[8];
};

struct FxFlagState {
    std::uint32_t id;
    std::uint16_t code;
    CVar* cvar;
};

namespace FxFlags {

// The flags' ids: FxFlags::SHADER_VERSION is 0, FxFlags::HAZE 30.
enum Id : std::uint32_t {
#define FX_FLAG_ID(name, ...) name,
    FX_FLAG_LIST(FX_FLAG_ID)
#undef FX_FLAG_ID
};

// One per row of the list.
#define FX_FLAG_ONE(...) +1
inline constexpr std::uint32_t count = 0 FX_FLAG_LIST(FX_FLAG_ONE);
#undef FX_FLAG_ONE
// Stands for "every flag" where a flag id is expected (Effect::reloadForFlag).
inline constexpr std::uint32_t all = count;
inline constexpr std::uint16_t notSet = 0xFFFF;

// The row of an id below `count`; null for any other id.
const FxFlagDesc* byId(std::uint32_t id);
// The row of that name (byte for byte), or null.
const FxFlagDesc* byName(const char* name);
// The name of the flag's first value with that code, or null.
const char* valueName(const FxFlagDesc& flag, std::uint16_t code);
// The code of the flag's first value of that name, or notSet.
std::uint16_t valueCode(const FxFlagDesc& flag, const char* name);

// The state of an id below `count`; null for any other id.
FxFlagState* globalState(std::uint32_t id);
// Every flag unset and unbound.
void init();
void shutdown();

// Told of every change of a global flag's value, with the flag's id. The effects, a stage above
// this one, install Effect::reloadForFlag once they hold an effect; until then nobody is told.
using GlobalFlagListener = void (*)(std::uint32_t id);
void setGlobalFlagListener(GlobalFlagListener listener);

// Sets a flag's global value, tells the listener (the effects pinned to the flag reload) and
// rewrites its bound variable.
void setGlobalFlag(std::uint32_t id, std::uint16_t code);
// Binds a console variable to a flag and applies its current value at once.
void bindCVar(std::uint32_t id, CVar* cvar);
// The change callback of bound console variables: global flags follow their variable's text.
void onCVarChanged(CVar* cvar);

} // namespace FxFlags
