#include "render/effects/effect_tech.h"

#include "render/effects/shader_cache.h"

bool EffectTech::init(const char* effectName)
{
    name = effectName;
    return true;
}

void EffectTech::release()
{
    name.clear();
    slot = -1;
    compiled = false;
}

void EffectTech::clearShaderCache()
{
    ShaderCache::clear(ShaderCache::fileName);
}
