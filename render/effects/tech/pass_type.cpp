// The pass types by their technique names.

#include "render/effects/tech/effect_tech.h"

#include <cstring>

namespace {

// The index is the pass type's value, so the order must match PassType; technique names must equal
// these strings exactly, case included.
constexpr const char* passTypeNames[PassType::count] = {"Opaque", "Transparent", "Shadowcast", "Deffered"};

} // namespace

const char* PassType::name(std::uint32_t passType)
{
    // Unchecked index: passType must be below PassType::count.
    return passTypeNames[passType];
}

std::uint32_t EffectTech::passTypeByName(const char* name)
{
    for (std::uint32_t t = 0; t < PassType::count; ++t) {
        if (std::strcmp(passTypeNames[t], name) == 0)
            return t;
    }
    return PassType::none;
}
