// A variant gets its techniques: compiled from a source (through the shader cache) or shared from
// the compiled effect of an earlier variant with equal compile inputs.

#include "core/lexer.h"
#include "render/effects/compile/cached_compile.h"
#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"

#include <cstring>

bool EffectTech::compile(const Lexer& source, const EffectDefine* defines, std::uint32_t count,
                         std::uint32_t* outPassTypes, std::uint32_t* outPassTypeCount, const char* effectName,
                         ID3DXEffect** outEffect)
{
    // Source 0 is the effect file itself, loaded under the effect's base name; any other source
    // is a file of its own, whose records the cache keeps apart.
    const std::string_view baseName(effectName, std::strcspn(effectName, "+"));
    const char* sourceName = source.Name() == baseName ? nullptr : source.Name().c_str();
    ID3DXEffect* effect = createVariantEffect({source.RemainingText(), sourceName}, defines, count, effectName,
                                              sharedPool());
    *outEffect = effect;
    if (!effect)
        return false;
    const std::uint32_t first = *outPassTypeCount;
    for (std::uint32_t passType = 0; passType < PassType::count; ++passType) {
        if (effect->GetTechniqueByName(PassType::name(passType)))
            outPassTypes[(*outPassTypeCount)++] = passType;
    }
    return shareFrom(effect, outPassTypes + first, *outPassTypeCount - first);
}

bool EffectTech::shareFrom(ID3DXEffect* effect, const std::uint32_t* passTypes, std::uint32_t count)
{
    const EffectSlot& entry = EffectSlots::at(slot);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t passType = passTypes[i];
        if (!entry.effect[passType] &&
            !takeTechnique(passType, effect, effect->GetTechniqueByName(PassType::name(passType))))
            return false;
    }
    compiled = true;
    return true;
}
