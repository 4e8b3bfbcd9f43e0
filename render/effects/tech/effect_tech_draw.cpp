// Drawing with a variant: beginning and ending its techniques and their passes, the "techs/f"
// statistic of passes begun, and the techniques' annotations, read by name.

#include "core/debug_stats.h"
#include "render/effects/tech/effect_tech.h"

namespace {

std::uint32_t passesBegun = 0;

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

bool EffectTech::begin(std::uint32_t passType)
{
    if (techOfPassType[passType] == -1)
        return false;
    curPassType = passType;
    ID3DXEffect* effect = effectOf(passType);
    effect->SetTechnique(techniqueOf(passType));
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE);
    return true;
}

void EffectTech::end()
{
    effectOf(curPassType)->End();
    curPassType = PassType::none;
}

bool EffectTech::beginPass(std::uint32_t pass)
{
    ++passesBegun;
    // The pass draws all the same, with what the effect could set.
    if (FAILED(effectOf(curPassType)->BeginPass(pass)))
        failures.write("WARNING", "Effect: BeginPass ", pass, " of ", name, " technique ",
                       PassType::name(curPassType), " failed");
    curPass = std::int32_t(pass);
    return true;
}

void EffectTech::endPass()
{
    effectOf(curPassType)->EndPass();
    curPass = -1;
}

void EffectTech::commitChanges()
{
    if (FAILED(effectOf(curPassType)->CommitChanges()))
        failures.write("WARNING", "Effect: CommitChanges of ", name, " technique ", PassType::name(curPassType),
                       " failed");
}

void EffectTech::reportFrameStats()
{
    if (DebugStats::currentPage() != -1)
        DebugStats::addLine("techs/f", static_cast<int>(passesBegun));
    passesBegun = 0;
}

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
