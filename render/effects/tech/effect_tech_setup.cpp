// Taking a technique into a variant: the constant tables of its passes and the bindings of every
// shader parameter it uses, looked up once so that uploads need no names.

#include "core/log_stream.h"
#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"
#include "render/shaders/fx_params.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Registers a technique under the variant's next free index and resolves its parameters into
// handles. takeTechnique fills the slot entry for the pass type first, because setupTech reads the
// effect and technique back from there. setupTech gathers the used parameters by scope, checks
// both limits, and only then reads the constant tables and builds the bindings from them. The id
// lists per scope are shared by the variant's techniques, so they grow with each technique that
// brings new parameters.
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

// With techCount at 1 the technique gets index 1 and techCount becomes 2; a refusal puts both
// back, so indices stay without gaps. The slot takes one effect reference per pass type, so an
// effect that supplies two techniques is referenced twice.
bool EffectTech::takeTechnique(std::uint32_t passType, ID3DXEffect* effect, D3DXHANDLE technique)
{
    EffectSlot& entry = EffectSlots::at(slot);
    techOfPassType[passType] = std::int32_t(techCount++);
    entry.effect[passType] = effect;
    entry.technique[passType] = technique;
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

bool EffectTech::setupTech(std::uint32_t passType)
{
    EffectSlot& entry = EffectSlots::at(slot);
    ID3DXEffect* effect = entry.effect[passType];
    const D3DXHANDLE technique = entry.technique[passType];
    D3DXTECHNIQUE_DESC desc{};
    effect->GetTechniqueDesc(technique, &desc);
    // The slot keeps the constant tables of three passes and the bindings their constants.
    if (desc.Passes > maxPasses) {
        QEL::logLine("ERROR", "Effect: failed to compile ", name, " with: technique ", PassType::name(passType), " has ",
                     desc.Passes, " passes, at most ", maxPasses, " are drawn");
        return false;
    }

    std::vector<UsedParameter> used[scopeCount];
    for (std::uint32_t id = 0; id < FxParams::count; ++id) {
        const FxParamDesc& param = *FxParams::desc(id);
        const D3DXHANDLE handle = effect->GetParameterByName(nullptr, param.name);
        // Use is asked per technique: a parameter the effect declares but only another technique
        // reads gets no binding here.
        if (handle && effect->IsParameterUsed(handle, technique))
            used[param.scope].push_back({id, handle});
    }
    for (std::uint32_t s = 0; s < scopeCount; ++s) {
        const std::uint32_t* known = ids[s];
        // Counts only ids the scope's list lacks. With 5 ids listed and 3 used, 2 of them already
        // listed, the list would grow to 6, and that is what the limit is compared with.
        const auto added = std::count_if(used[s].begin(), used[s].end(), [&](const UsedParameter& p) {
            return std::find(known, known + idCount[s], p.id) == known + idCount[s];
        });
        if (idCount[s] + std::uint32_t(added) > maxIdsPerScope) {
            QEL::logLine("ERROR", "Effect: failed to compile ", name, " with: technique ", PassType::name(passType),
                         " uses more than ", maxIdsPerScope, " parameters of scope ", s);
            return false;
        }
    }

    // From here on the variant changes and nothing returns false, which takeTechnique's undo
    // relies on.
    passCount[passType] = desc.Passes;
    auto& tables = entry.constTables[passType];
    for (UINT i = 0; i < desc.Passes; ++i) {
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

    const std::uint32_t t = std::uint32_t(techOfPassType[passType]);
    const std::size_t total = used[0].size() + used[1].size() + used[2].size();
    // One array serves all scopes: with 2, 3 and 1 parameters the groups start at elements 0, 2
    // and 5 of 6. The first group's pointer is therefore the start of the allocation.
    // Value-initialisation clears the entries of passes the technique lacks.
    Binding* next = new Binding[total]();
    for (std::uint32_t s = 0; s < scopeCount; ++s) {
        bindings[t][s] = {std::uint32_t(used[s].size()), next};
        for (const UsedParameter& parameter : used[s]) {
            Binding& binding = *next++;
            const char* parameterName = FxParams::desc(parameter.id)->name;
            const std::string sizeName = std::string(parameterName) + "Size";
            D3DXPARAMETER_DESC parameterDesc{};
            effect->GetParameterDesc(parameter.handle, &parameterDesc);
            binding.handle = parameter.handle;
            binding.elements = std::uint16_t(parameterDesc.Elements);
            // Constant handles belong to one shader's table, so they are looked up again for each
            // pass and shader.
            for (UINT i = 0; i < desc.Passes; ++i) {
                binding.vsConst[i] = constantOf(tables[i][0], parameterName);
                binding.psConst[i] = constantOf(tables[i][1], parameterName);
                binding.vsSize[i] = constantOf(tables[i][0], sizeName.c_str());
                binding.psSize[i] = constantOf(tables[i][1], sizeName.c_str());
            }
            std::uint32_t* known = ids[s];
            const std::uint32_t at = std::uint32_t(std::find(known, known + idCount[s], parameter.id) - known);
            // An id not found gives the position just past the list, where it is appended: in a
            // list of 7 and 12, id 12 gives index 1 and id 20 gives 2. The limit check above
            // guarantees the room.
            if (at == idCount[s])
                known[idCount[s]++] = parameter.id;
            binding.idIndex = std::uint16_t(at);
        }
    }
    return true;
}
