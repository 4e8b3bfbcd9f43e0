// Annotations of a variant's techniques, read by name.

#include "render/effects/tech/effect_tech.h"

namespace {

// The value of the technique's annotation of that name read by `get`; `absent` when it has none (or
// the annotation does not read as that type).
template <typename Value, typename Read>
Value readAnnotation(ID3DXEffect& effect, D3DXHANDLE technique, const char* name, Value absent, Read get)
{
    const D3DXHANDLE annotation = effect.GetAnnotationByName(technique, name);
    Value value = absent;
    if (annotation && FAILED((effect.*get)(annotation, &value)))
        value = absent;
    return value;
}

} // namespace

int EffectTech::getAnnotationInt(const char* name, std::uint32_t passType) const
{
    return readAnnotation<INT>(*effectOf(passType), techniqueOf(passType), name, 0, &ID3DXEffect::GetInt);
}

float EffectTech::getAnnotationFloat(const char* name, std::uint32_t passType) const
{
    return readAnnotation<float>(*effectOf(passType), techniqueOf(passType), name, 0.0f, &ID3DXEffect::GetFloat);
}

bool EffectTech::getAnnotationBool(const char* name, std::uint32_t passType) const
{
    return readAnnotation<BOOL>(*effectOf(passType), techniqueOf(passType), name, FALSE, &ID3DXEffect::GetBool) !=
           FALSE;
}
