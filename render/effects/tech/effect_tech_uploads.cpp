// Parameter uploads of a compiled variant: the global values once per technique, a material's values
// per material, a drawn object's instance values per draw, and the instance values of a batch drawn
// with hardware instancing, gathered back to back into one buffer with the element count of one
// instance in the constant named "<name>Size". Also what the render queue reads of the bindings.

#include "core/profiler.h"
#include "d3dapp/framework_globals.h"
#include "render/common/render_queue_entry.h"
#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"
#include "render/effects/tech/effect_slots.h"
#include "render/effects/tech/effect_tech.h"
#include "render/resources/texture.h"
#include "render/shaders/fx_param_texture.h"
#include "render/shaders/fx_params.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// The pieces below run for every drawn object; they live in this one file so that they inline.

// Floats one element of the parameter occupies when it is uploaded as a float array.
std::uint32_t floatsPerElement(std::uint32_t paramId)
{
    return FxParams::typeDesc(FxParams::desc(paramId)->type).floats;
}

// Sets the parameter's value in the effect: a texture as its Direct3D texture, an external value as
// its float array, any other value by its bytes.
void applyValue(ID3DXEffect& effect, D3DXHANDLE handle, std::uint32_t paramId, const FxParamValue& value)
{
    if (FxParams::desc(paramId)->type == FxTypeTexture) {
        const CTexture* texture = textureOf(value);
        effect.SetTexture(handle, texture ? texture->getD3DTexture() : nullptr);
        return;
    }
    if (value.external) {
        FxExternalValue external;
        std::memcpy(&external, value.data, sizeof external);
        effect.SetFloatArray(handle, external.values, (external.count & 0xFFFF) * floatsPerElement(paramId));
        return;
    }
    // A value record holds at most its 64 bytes: a parameter that the effect source declares larger
    // (an array of it, say) takes those bytes and no more.
    D3DXPARAMETER_DESC desc{};
    const bool larger = SUCCEEDED(effect.GetParameterDesc(handle, &desc)) && desc.Bytes > sizeof value.data;
    effect.SetValue(handle, value.data, larger ? UINT(sizeof value.data) : D3DX_DEFAULT);
}

// The drawn object's instance slot of the parameter; null when its effect does not list the
// parameter (the shader keeps the value it has).
const InstanceSlot* instanceSlotOf(const EffectBinding& binding, std::uint32_t paramId)
{
    const std::int32_t slot = binding.material->effect->paramSlot[FxScopeInstance][paramId];
    return slot >= 0 ? &binding.instanceSlots[slot] : nullptr;
}

using BatchBuffer = std::array<float, EffectTech::maxBatchBytes / sizeof(float)>;

// Gathers one parameter's values: `perInstance` floats for each entry, in order. An entry with fewer
// elements than the first is filled up with zeros, one with more gives only as many, one without
// values gives zeros, so that instance i always begins at i * perInstance. Entries that no longer fit
// the buffer are left out, with a "WARNING" line in the variant's failures. Returns the floats
// gathered.
std::uint32_t gather(const RenderQueue::Entry* first, const RenderQueue::Entry* end, std::uint32_t paramId,
                     std::uint32_t perInstance, BatchBuffer& buffer, const std::string& effectName,
                     FailureNote& failures)
{
    const std::uint32_t perElement = floatsPerElement(paramId);
    std::uint32_t gathered = 0;
    for (const RenderQueue::Entry* entry = first; entry != end; ++entry) {
        if (buffer.size() - gathered < perInstance) {
            failures.write("WARNING", "Effect: instance values of ", FxParams::desc(paramId)->name, " in ",
                           effectName, " exceed ", EffectTech::maxBatchBytes, " bytes; the batch's last ",
                           end - entry, " instances get none");
            break;
        }
        const InstanceSlot* slot = instanceSlotOf(*entry->binding, paramId);
        const std::uint32_t copied =
            slot && slot->data ? std::min<std::uint32_t>(perInstance, slot->count * perElement) : 0;
        float* at = buffer.data() + gathered;
        if (copied != 0)
            std::copy_n(slot->data, copied, at);
        std::fill(at + copied, at + perInstance, 0.0f);
        gathered += perInstance;
    }
    return gathered;
}

} // namespace

std::span<const EffectTech::Binding> EffectTech::scopeBindings(std::uint32_t passType, std::uint32_t scope) const
{
    const BindingGroup& group = bindings[techOfPassType[passType]][scope];
    return {group.first, group.count};
}

EffectTech::PassTables EffectTech::passTables(std::uint32_t passType) const
{
    if (curPass < 0 || std::uint32_t(curPass) >= maxPasses)
        return {nullptr, nullptr};
    ID3DXConstantTable* const* tables = EffectSlots::at(slot).constTables[passType][curPass];
    return {tables[0], tables[1]};
}

void EffectTech::setFloatConstants(const PassTables& tables, const Binding& binding, const float* values,
                                   std::uint32_t count) const
{
    const std::uint32_t pass = std::uint32_t(curPass);
    if (tables.vertex && binding.vsConst[pass])
        tables.vertex->SetFloatArray(g_d3dDevice, binding.vsConst[pass], values, count);
    if (tables.pixel && binding.psConst[pass])
        tables.pixel->SetFloatArray(g_d3dDevice, binding.psConst[pass], values, count);
}

void EffectTech::setGlobalParams(std::uint32_t passType)
{
    static ProfileRecord* const record = Profiler::createRecord("set global params");
    const ProfileScope scope(record);
    ID3DXEffect& effect = *effectOf(passType);
    for (const Binding& binding : scopeBindings(passType, FxScopeGlobal)) {
        const std::uint32_t id = ids[FxScopeGlobal][binding.idIndex];
        if (!FxParams::isOverridden(id))
            applyValue(effect, binding.handle, id, *FxParams::globalValue(id));
    }
}

void EffectTech::setMaterialParams(std::uint32_t passType, const Material* material)
{
    ID3DXEffect& effect = *effectOf(passType);
    for (const Binding& binding : scopeBindings(passType, FxScopeMaterial)) {
        const std::uint32_t id = ids[FxScopeMaterial][binding.idIndex];
        // A parameter the effect's shaders use but its Params block does not list has no material
        // value: the effect keeps its own.
        const std::int32_t slot = material->effect->paramSlot[FxScopeMaterial][id];
        if (slot >= 0)
            applyValue(effect, binding.handle, id, material->values[slot]);
    }
}

void EffectTech::setInstanceParams(std::uint32_t passType, const EffectBinding* object)
{
    const PassTables tables = passTables(passType);
    for (const Binding& binding : scopeBindings(passType, FxScopeInstance)) {
        const std::uint32_t id = ids[FxScopeInstance][binding.idIndex];
        const InstanceSlot* value = instanceSlotOf(*object, id);
        if (value && value->data)
            setFloatConstants(tables, binding, value->data, value->count * floatsPerElement(id));
    }
}

void EffectTech::setInstanceParamsArray(const RenderQueue::Entry* first, const RenderQueue::Entry* end,
                                        std::uint32_t passType)
{
    const PassTables tables = passTables(passType);
    if (!tables.vertex && !tables.pixel)
        return;
    const std::uint32_t pass = std::uint32_t(curPass);
    BatchBuffer buffer;
    for (const Binding& binding : scopeBindings(passType, FxScopeInstance)) {
        const std::uint32_t id = ids[FxScopeInstance][binding.idIndex];
        const InstanceSlot* firstSlot = instanceSlotOf(*first->binding, id);
        if (!firstSlot)
            continue;
        const std::uint32_t count = firstSlot->count;
        const std::uint32_t gathered = gather(first, end, id, count * floatsPerElement(id), buffer, name, failures);
        if (gathered == 0)
            continue;
        setFloatConstants(tables, binding, buffer.data(), gathered);
        if (tables.vertex && binding.vsSize[pass])
            tables.vertex->SetInt(g_d3dDevice, binding.vsSize[pass], INT(count));
        if (tables.pixel && binding.psSize[pass])
            tables.pixel->SetInt(g_d3dDevice, binding.psSize[pass], INT(count));
    }
}

std::uint32_t EffectTech::maxInstanceElements(const EffectBinding* object, std::uint32_t passType) const
{
    if (techOfPassType[passType] == -1)
        return 0;
    std::uint32_t largest = 0;
    for (const Binding& binding : scopeBindings(passType, FxScopeInstance)) {
        const InstanceSlot* value = instanceSlotOf(*object, ids[FxScopeInstance][binding.idIndex]);
        if (value && value->data)
            largest = std::max<std::uint32_t>(largest, value->count);
    }
    return largest;
}

std::uint32_t EffectTech::getBindingCount(std::uint32_t technique, std::uint32_t scope) const
{
    return technique < techCount && scope < scopeCount ? bindings[technique][scope].count : 0;
}

void EffectTech::getBinding(Binding& out, std::uint32_t technique, std::uint32_t scope, std::uint32_t i) const
{
    if (i < getBindingCount(technique, scope))
        out = bindings[technique][scope].first[i];
}
