// The process-wide values of the global shader flags and their console-variable bindings.

#include "core/cvar.h"
#include "render/shaders/fx_flags.h"

namespace {

// Keeps one state per flag, indexed by id, and carries changes between flag codes, the listener
// and console variables. A variable's change arrives in onCVarChanged, becomes a code and passes
// through setGlobalFlag, which writes the matching text back. init must run first, because a
// zeroed state holds code 0, not notSet.
FxFlagState states[FxFlags::count];
FxFlags::GlobalFlagListener listener = nullptr;

// Writes the flag's value into its bound variable without hearing the write back.
void rewriteBoundVariable(const FxFlagState& state)
{
    const char* text = FxFlags::valueName(*FxFlags::byId(state.id), state.code);
    state.cvar->setSimpleCallback(nullptr, false);
    state.cvar->setFromString(text ? text : "not_used", false);
    state.cvar->setSimpleCallback(FxFlags::onCVarChanged, false);
}

} // namespace

namespace FxFlags {

FxFlagState* globalState(std::uint32_t id)
{
    return id < count ? &states[id] : nullptr;
}

void init()
{
    for (std::uint32_t id = 0; id < count; ++id)
        states[id] = {id, notSet, nullptr};
}

void shutdown() {}

void setGlobalFlagListener(GlobalFlagListener newListener)
{
    listener = newListener;
}

void setGlobalFlag(std::uint32_t id, std::uint16_t code)
{
    FxFlagState* state = globalState(id);
    if (!state || state->code == code)
        return;
    // Stored before the listener runs, so a reload it starts reads the new code.
    state->code = code;
    if (listener)
        listener(id);
    if (state->cvar)
        rewriteBoundVariable(*state);
}

void bindCVar(std::uint32_t id, CVar* cvar)
{
    FxFlagState* state = globalState(id);
    if (!state)
        return;
    // Stored before the callback is installed, because onCVarChanged finds the flag by this
    // pointer.
    state->cvar = cvar;
    cvar->setSimpleCallback(onCVarChanged, true);
}

void onCVarChanged(CVar* cvar)
{
    for (std::uint32_t id = 0; id < count; ++id) {
        const FxFlagDesc& flag = *byId(id);
        if (flag.kind != FxFlagGlobal || states[id].cvar != cvar)
            continue;
        const char* text = cvarFormatValue(cvar->type, &cvar->stringValue, &cvar->value);
        // For SHADER_VERSION, the text "20" gives code 2; unknown text gives notSet.
        setGlobalFlag(id, valueCode(flag, text));
    }
}

} // namespace FxFlags
