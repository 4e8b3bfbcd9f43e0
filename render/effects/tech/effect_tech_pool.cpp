// The pass types by name, and what all compiled variants share: the effect pool they are created in
// and the device's loss and reset.

#include "core/log_stream.h"
#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"

#include <cstring>

namespace {

constexpr const char* passTypeNames[PassType::count] = {"Opaque", "Transparent", "Shadowcast", "Deffered"};

ID3DXEffectPool* pool = nullptr;

} // namespace

const char* PassType::name(std::uint32_t passType)
{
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

void EffectTech::createSharedPool()
{
    if (FAILED(D3DXCreateEffectPool(&pool))) {
        pool = nullptr;
        QEL::logLine("ERROR", "cant create effect shared pool");
    }
}

void EffectTech::releaseSharedPool()
{
    if (pool)
        pool->Release();
    pool = nullptr;
}

ID3DXEffectPool* EffectTech::sharedPool()
{
    return pool;
}

void EffectTech::onLostDeviceAll()
{
    EffectSlots::onLostDeviceAll();
}

void EffectTech::onResetDeviceAll()
{
    EffectSlots::onResetDeviceAll();
}
