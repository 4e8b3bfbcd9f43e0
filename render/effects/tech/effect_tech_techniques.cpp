// How a variant gets its techniques: compiled from a source (through the shader cache) or shared
// from the compiled effect of an earlier variant with equal compile inputs; each technique taken is
// set up once, its constant tables read and the parameters its shaders use bound, so that uploads
// need no names.

#include "core/lexer.h"
#include "core/log_stream.h"
#include "render/effects/compile/cached_compile.h"
#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"
#include "render/shaders/fx_params.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills a variant's slot with techniques and prepares their bindings. compile creates an effect,
// lists the pass types it has techniques for and passes them to shareFrom, which is also the entry
// for an effect that already exists. shareFrom calls takeTechnique for pass types still empty, and
// that calls setupTech. The setup runs its checks before its changes, so that a refused technique
// can be undone by resetting the slot entry and the index.
struct UsedParameter {
    std::uint32_t id;
    D3DXHANDLE handle;
};

// The constant of that name in a shader's table; null without a table.
D3DXHANDLE constantOf(ID3DXConstantTable* table, const char* name)
{
    return table ? table->GetConstantByName(nullptr, name) : nullptr;
}

} // namespace

// The parameters one technique uses, grouped by scope and in rising id order, passed from the
// check to the binding step so that both work on the same set.
struct EffectTech::UsedParameters {
    std::vector<UsedParameter> byScope[scopeCount];

    // The sum names three scopes; it has to cover scopeCount, since bindParameters sizes its array
    // by it and then fills every scope.
    std::size_t total() const { return byScope[0].size() + byScope[1].size() + byScope[2].size(); }
};

// Returns false when no effect is created or a technique is refused. In the second case outEffect
// still holds the effect, which this method does not release. Pass types are appended to the
// caller's list, which needs room for up to PassType::count more.
bool EffectTech::compile(const Lexer& source, const EffectDefine* defines, std::uint32_t count,
                         std::uint32_t* outPassTypes, std::uint32_t* outPassTypeCount, const char* effectName,
                         ID3DXEffect** outEffect)
{
    // Source 0 is the effect file itself, loaded under the effect's base name; any other source
    // is a file of its own, whose records the cache keeps apart.
    const std::string_view baseName(effectName, std::strcspn(effectName, "+"));
    // For the effect name "water+fog" the base name is "water": a source called "water" passes
    // null, any other passes its own name.
    const char* sourceName = source.Name() == baseName ? nullptr : source.Name().c_str();
    ID3DXEffect* effect = createVariantEffect({source.RemainingText(), sourceName}, defines, count, effectName,
                                              sharedPool());
    *outEffect = effect;
    if (!effect)
        return false;
    // Only the entries added by this call go to shareFrom: if the list held 1 and gains 2, it gets
    // the two starting at index 1.
    const std::uint32_t first = *outPassTypeCount;
    for (std::uint32_t passType = 0; passType < PassType::count; ++passType) {
        if (effect->GetTechniqueByName(PassType::name(passType)))
            outPassTypes[(*outPassTypeCount)++] = passType;
    }
    return shareFrom(effect, outPassTypes + first, *outPassTypeCount - first);
}

// The first effect to supply a pass type keeps it; later ones are skipped for that type. If a
// technique is refused, those taken before it stay, but compiled is not set by this call. An empty
// list succeeds and sets it.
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

// The slot entry and index must be in place before setupTech, which is given only the pass type
// and finds the rest through it.
bool EffectTech::takeTechnique(std::uint32_t passType, ID3DXEffect* effect, D3DXHANDLE technique)
{
    EffectSlot& entry = EffectSlots::at(slot);
    techOfPassType[passType] = std::int32_t(techCount++);
    entry.effect[passType] = effect;
    entry.technique[passType] = technique;
    // The slot holds one reference per pass type, separate from the caller's, and the failure path
    // below gives it back.
    effect->AddRef();
    if (setupTech(passType))
        return true;
    // setupTech refuses before it creates anything: only the entry itself is undone.
    --techCount;
    techOfPassType[passType] = -1;
    entry.effect[passType] = nullptr;
    entry.technique[passType] = nullptr;
    effect->Release();
    return false;
}

// Both checks come first because they change nothing. The constant tables must be read before the
// parameters are bound, as the bindings take their handles from them.
bool EffectTech::setupTech(std::uint32_t passType)
{
    D3DXTECHNIQUE_DESC desc{};
    effectOf(passType)->GetTechniqueDesc(techniqueOf(passType), &desc);
    if (!holdsPasses(passType, desc.Passes))
        return false;
    const UsedParameters used = usedParameters(passType);
    if (!holdsParameters(passType, used))
        return false;
    passCount[passType] = desc.Passes;
    readConstantTables(passType, desc.Passes);
    bindParameters(passType, used, desc.Passes);
    return true;
}

bool EffectTech::holdsPasses(std::uint32_t passType, std::uint32_t passes) const
{
    // The slot keeps the constant tables of three passes and the bindings their constants.
    if (passes <= maxPasses)
        return true;
    QEL::logLine("ERROR", "Effect: failed to compile ", name, " with: technique ", PassType::name(passType), " has ",
                 passes, " passes, at most ", maxPasses, " are drawn");
    return false;
}

// Walks all known parameters by id, so each id appears at most once. A parameter counts only if
// this very technique uses it, not merely because the effect declares it.
EffectTech::UsedParameters EffectTech::usedParameters(std::uint32_t passType) const
{
    ID3DXEffect* effect = effectOf(passType);
    const D3DXHANDLE technique = techniqueOf(passType);
    UsedParameters used;
    for (std::uint32_t id = 0; id < FxParams::count; ++id) {
        const FxParamDesc& param = *FxParams::desc(id);
        const D3DXHANDLE handle = effect->GetParameterByName(nullptr, param.name);
        if (handle && effect->IsParameterUsed(handle, technique))
            used.byScope[param.scope].push_back({id, handle});
    }
    return used;
}

// Makes sure that bindParameters can append to the id lists without a check of its own. All scopes
// are tested before any list grows.
bool EffectTech::holdsParameters(std::uint32_t passType, const UsedParameters& used) const
{
    for (std::uint32_t s = 0; s < scopeCount; ++s) {
        const std::uint32_t* known = ids[s];
        // Ids listed by an earlier technique take no new place: with 5 listed and 3 used, 2 of
        // them known, the result is 6, not 8.
        const auto added = std::count_if(used.byScope[s].begin(), used.byScope[s].end(), [&](const UsedParameter& p) {
            return std::find(known, known + idCount[s], p.id) == known + idCount[s];
        });
        if (idCount[s] + std::uint32_t(added) > maxIdsPerScope) {
            QEL::logLine("ERROR", "Effect: failed to compile ", name, " with: technique ", PassType::name(passType),
                         " uses more than ", maxIdsPerScope, " parameters of scope ", s);
            return false;
        }
    }
    return true;
}

// Stores the tables by pass, then by shader, with 0 for vertex and 1 for pixel. A pass without one
// of the shaders gets no table for it, and constantOf then yields null handles.
void EffectTech::readConstantTables(std::uint32_t passType, std::uint32_t passes)
{
    ID3DXEffect* effect = effectOf(passType);
    const D3DXHANDLE technique = techniqueOf(passType);
    auto& tables = EffectSlots::at(slot).constTables[passType];
    for (UINT i = 0; i < passes; ++i) {
        D3DXPASS_DESC pass{};
        effect->GetPassDesc(effect->GetPass(technique, i), &pass);
        const DWORD* functions[2] = {pass.pVertexShaderFunction, pass.pPixelShaderFunction};
        for (int shader = 0; shader < 2; ++shader) {
            // Without its table the shader's instance values are not uploaded; the pass still draws.
            if (functions[shader] && FAILED(D3DXGetShaderConstantTable(functions[shader], &tables[i][shader])))
                QEL::logLine("ERROR", "Effect: no constant table for the ", shader == 0 ? "vertex" : "pixel",
                             " shader of ", name, " technique ", PassType::name(passType), " pass ", i);
        }
    }
}

// Builds the technique's bindings in one array, scope after scope. With 2, 3 and 1 parameters the
// groups start at elements 0, 2 and 5, so the first group's pointer is also the start of the
// allocation.
void EffectTech::bindParameters(std::uint32_t passType, const UsedParameters& used, std::uint32_t passes)
{
    ID3DXEffect* effect = effectOf(passType);
    const auto& tables = EffectSlots::at(slot).constTables[passType];
    const std::uint32_t t = std::uint32_t(techOfPassType[passType]);
    // Value-initialised, so the handles of passes beyond the technique's own stay cleared.
    Binding* next = new Binding[used.total()]();
    for (std::uint32_t s = 0; s < scopeCount; ++s) {
        bindings[t][s] = {std::uint32_t(used.byScope[s].size()), next};
        for (const UsedParameter& parameter : used.byScope[s]) {
            Binding& binding = *next++;
            const char* parameterName = FxParams::desc(parameter.id)->name;
            // A shader may declare a companion constant for the element count of one instance;
            // without it the size handles are null and the count is not uploaded.
            const std::string sizeName = std::string(parameterName) + "Size";
            D3DXPARAMETER_DESC parameterDesc{};
            effect->GetParameterDesc(parameter.handle, &parameterDesc);
            binding.handle = parameter.handle;
            binding.elements = std::uint16_t(parameterDesc.Elements);
            for (UINT i = 0; i < passes; ++i) {
                binding.vsConst[i] = constantOf(tables[i][0], parameterName);
                binding.psConst[i] = constantOf(tables[i][1], parameterName);
                binding.vsSize[i] = constantOf(tables[i][0], sizeName.c_str());
                binding.psSize[i] = constantOf(tables[i][1], sizeName.c_str());
            }
            std::uint32_t* known = ids[s];
            // The binding stores a position in the scope's id list, not the id. In a list of 7 and
            // 12, id 12 gives 1, while id 20 gives 2 and is appended. Entries must not be
            // reordered later, or earlier bindings would point to other parameters.
            const std::uint32_t at = std::uint32_t(std::find(known, known + idCount[s], parameter.id) - known);
            if (at == idCount[s])
                known[idCount[s]++] = parameter.id;
            binding.idIndex = std::uint16_t(at);
        }
    }
}
