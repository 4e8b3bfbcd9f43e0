/*
 * Ties a variant's life to its entry in the effect slot table: init takes the entry before it sets
 * the name, and release gives it back and can be repeated.
 */
#include "render/effects/effect_tech.h"

#include "render/effects/effect_slots.h"
#include "render/effects/shader_cache.h"

bool EffectTech::init(const char* effectName)
{
    slot = EffectSlots::take(this);
    if (slot < 0)
        return false;
    name = effectName;
    return true;
}

void EffectTech::release()
{
    if (slot >= 0)
        EffectSlots::free(slot);
    name.clear();
    slot = -1;
    compiled = false;
}

void EffectTech::clearShaderCache()
{
    ShaderCache::clear(ShaderCache::fileName);
}
