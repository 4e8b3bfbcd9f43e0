// The constant rows of the shader flags and the lookups between names and codes.

#include "render/shaders/fx_flags.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr FxFlagDesc row(std::uint32_t id, const char* name, std::uint32_t kind,
                         std::initializer_list<FxFlagValue> values)
{
    FxFlagDesc desc{id, name, kind, static_cast<std::uint32_t>(values.size()), {}};
    std::copy(values.begin(), values.end(), desc.values);
    return desc;
}

// Built at compile time, so a row of more values than a flag holds does not compile.
constexpr FxFlagDesc registry[FxFlags::count] = {
#define FX_FLAG_ROW(name, kind, ...) row(FxFlags::name, #name, FxFlag##kind, {__VA_ARGS__}),
    FX_FLAG_LIST(FX_FLAG_ROW)
#undef FX_FLAG_ROW
};

} // namespace

namespace FxFlags {

const FxFlagDesc* byId(std::uint32_t id)
{
    return id < count ? &registry[id] : nullptr;
}

const FxFlagDesc* byName(const char* name)
{
    for (const FxFlagDesc& flag : registry) {
        if (std::strcmp(flag.name, name) == 0)
            return &flag;
    }
    return nullptr;
}

const char* valueName(const FxFlagDesc& flag, std::uint16_t code)
{
    if (code == notSet)
        return nullptr;
    for (std::uint32_t i = 0; i < flag.valueCount; ++i) {
        if (flag.values[i].code == code)
            return flag.values[i].name;
    }
    return nullptr;
}

std::uint16_t valueCode(const FxFlagDesc& flag, const char* name)
{
    for (std::uint32_t i = 0; i < flag.valueCount; ++i) {
        if (std::strcmp(flag.values[i].name, name) == 0)
            return flag.values[i].code;
    }
    return notSet;
}

} // namespace FxFlags
