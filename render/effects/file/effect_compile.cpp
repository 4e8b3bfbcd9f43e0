// Instantiating a variant and turning its compile statements into define combos: equal combos share
// one compilation, new ones are compiled with the effect's pins added.

#include "core/load_profiler.h"
#include "core/log_stream.h"
#include "core/profiler.h"
#include "render/effects/file/effect.h"

struct Effect::DefineList {
    bool add(std::uint32_t flag, std::uint16_t code)
    {
        if (count == Effect::maxDefines)
            return false;
        defines[count++] = {flag, code};
        return true;
    }

    EffectDefine defines[Effect::maxDefines];
    std::uint32_t count = 0;
};

bool Effect::compileTech(std::int32_t& handle, bool compile)
{
    const std::uint32_t linear = ~std::uint32_t(handle);
    for (std::int32_t i = 0; i < variantCount; ++i) {
        if (variants[i].linear == linear) {
            handle = i;
            return true;
        }
    }
    // A handle saved before the file changed may lie outside the space it now spans.
    if (linear >= std::uint32_t(variantTotal)) {
        failures.write("ERROR", "cant compile tech in effect ", name);
        return false;
    }
    if (variantCount == std::int32_t(maxVariants)) {
        failures.write("ERROR", "cant compile tech in effect ", name, ": all 64 variants are in use");
        return false;
    }

    static ProfileRecord* const record = Profiler::createRecord("Effect::compileTech");
    LoadProfileScope scope(record, "Effect::compileTech");
    const std::int32_t i = variantCount;
    if (!techs[i].init(name.c_str())) {
        failures.write("ERROR", "cant compile tech in effect ", name, ": all effect slots are in use");
        return false;
    }
    ++variantCount;
    decodeVariant(handle, variants[i]);
    handle = i;
    if (!compile)
        return true;
    for (std::int32_t c = 0; c < compileCount; ++c) {
        if (!compileStatement(compiles[c], i))
            return false;
    }
    return true;
}

bool Effect::compileStatement(const Compile& c, std::int32_t i)
{
    DefineList list;
    if (!definesOf(c, variants[i], list)) {
        QEL::logLine("ERROR", "Effect: failed to compile ", name, " with: too many defines");
        return false;
    }
    if (const Combo* combo = findCombo(c.source, list))
        return techs[i].shareFrom(combo->effect, combo->passTypes, combo->passTypeCount);
    return compileCombo(c, i, list);
}

bool Effect::definesOf(const Compile& c, const VariantDesc& variant, DefineList& list) const
{
    bool requested[FxFlags::count] = {};
    bool fits = true;
    for (std::uint32_t f = 0; f < c.flagCount; ++f) {
        const std::uint32_t flag = c.flags[f];
        const std::int32_t d = flagToDim[flag];
        if (d < 0) {
            requested[flag] = true;
            continue;
        }
        const std::uint16_t code = dims[d].values[variant.values[d]].code;
        if (code != FxFlags::notSet)
            fits = fits && list.add(flag, code);
    }
    for (std::int32_t d = 0; d < dimCount; ++d) {
        const DimValue& chosen = dims[d].values[variant.values[d]];
        for (std::uint32_t k = 0; k < chosen.depCount; ++k) {
            const std::uint32_t dep = chosen.deps[k];
            if (requested[dep])
                fits = fits && list.add(dep, FxFlags::byId(dep)->values[0].code);
        }
    }
    // The pins join the list of every compilation, so they count against its limit too.
    return fits && list.count + std::uint32_t(pinCount) <= maxDefines;
}

const Effect::Combo* Effect::findCombo(std::uint32_t source, const DefineList& list) const
{
    for (std::int32_t k = 0; k < comboCount; ++k) {
        const Combo& combo = combos[k];
        if (combo.source == source && combo.defineCount == list.count &&
            EffectDefine::sameList(combo.defines, list.defines, list.count))
            return &combo;
    }
    return nullptr;
}

bool Effect::compileCombo(const Compile& c, std::int32_t i, DefineList& list)
{
    // At most four statements per variant and 64 variants: the combos never outgrow their table.
    Combo& combo = combos[comboCount++];
    combo.owner = &techs[i];
    combo.effect = nullptr;
    combo.passTypeCount = 0;
    combo.source = c.source;
    combo.defineCount = list.count;
    std::copy(list.defines, list.defines + list.count, combo.defines);
    for (std::int32_t p = 0; p < pinCount; ++p)
        list.add(pins[p], FxFlags::globalState(pins[p])->code);
    const bool compiled = techs[i].compile(sources[c.source].lexer, list.defines, list.count, combo.passTypes,
                                           &combo.passTypeCount, name.c_str(), &combo.effect);
    // A combo without an effect would hand later variants no techniques as if that were a success:
    // they compile again instead (and report their own failure).
    if (!combo.effect)
        --comboCount;
    return compiled;
}
