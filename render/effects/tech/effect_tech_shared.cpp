// What all compiled variants share: the effect pool their effects are created in, the device's loss
// and reset of those effects, and the shader cache they are compiled through.

#include "core/log_stream.h"
#include "render/effects/compile/shader_cache.h"
#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"

namespace {

ID3DXEffectPool* pool = nullptr;

} // namespace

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

void EffectTech::clearShaderCache()
{
    ShaderCache::clear(ShaderCache::fileName);
}
