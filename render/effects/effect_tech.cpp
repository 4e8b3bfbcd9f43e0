#include "render/effects/effect_tech.h"

#include "core/file_writer.h"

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
    core::FileWriter cache("data\\shaders.cache", false);
    cache.close();
}
