// The values pool, the global values taken from it, and the override flags.

#include "render/shaders/fx_params.h"
#include "render/shaders/fx_params_test.h"

#include <cstring>

namespace {

// Stores parameter values in a pool and gives each global-scope parameter a slot, reached by id
// through a pointer table. init hands out slots in id order: id 0 is instance scope and gets none,
// so id 1 takes slot 0 and id 2 takes slot 1. Override flags are a separate array by id.
FxParamValue pool[FxParams::count];
FxParamValue* globals[FxParams::count];
std::uint32_t globalCount = 0;
std::uint8_t overrides[FxParams::count];

} // namespace

FxParamValue::FxParamValue() : paramId(FxParams::none), external(false) {}

namespace FxParams {

FxParamValue* globalValue(std::uint32_t id)
{
    return id < count ? globals[id] : nullptr;
}

std::uint32_t globalValueCount()
{
    return globalCount;
}

// Takes a slot number, not a parameter id, and also returns slots no parameter has claimed.
FxParamValue* poolValue(std::uint32_t i)
{
    return i < count ? &pool[i] : nullptr;
}

void init()
{
    globalCount = 0;
    for (std::uint32_t id = 0; id < count; ++id) {
        globals[id] = nullptr;
        if (desc(id)->scope != FxScopeGlobal)
            continue;
        FxParamValue& value = pool[globalCount++];
        value.paramId = id;
        std::memset(value.data, 0, sizeof value.data);
        globals[id] = &value;
    }
}

void shutdown() {}

void initOverrides()
{
    resetOverrides();
}

void resetOverrides()
{
    std::memset(overrides, 0, sizeof overrides);
}

void shutdownOverrides() {}

bool isOverridden(std::uint32_t id)
{
    return id < count && overrides[id] != 0;
}

} // namespace FxParams

namespace fx_params_test {

// The id indexes the array directly, so it must be below FxParams::count.
void setOverride(std::uint32_t id, bool overridden)
{
    overrides[id] = overridden ? 1 : 0;
}

} // namespace fx_params_test
