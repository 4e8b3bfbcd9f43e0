// Parameter uploads of a compiled variant: the global values once per technique, a material's values
// per material and a drawn object's instance values per draw.

#include "render/effects/tech/effect_tech_uploads.h"

#include "core/profiler.h"
#include "render/resources/texture.h"
#include "render/shaders/fx_param_texture.h"

#include <cstring>

namespace effect_uploads {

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

} // namespace effect_uploads

using namespace effect_uploads;

void EffectTech::setGlobalParams(std::uint32_t passType)
{
    static ProfileRecord* const record = Profiler::createRecord("set global params");
    const ProfileScope scope(record);
    ID3DXEffect& effect = *effectOf(passType);
    for (const Binding& binding : scopeBindings(*this, passType, FxScopeGlobal)) {
        const std::uint32_t id = ids[FxScopeGlobal][binding.idIndex];
        if (!FxParams::isOverridden(id))
            applyValue(effect, binding.handle, id, *FxParams::globalValue(id));
    }
}

void EffectTech::setMaterialParams(std::uint32_t passType, const Material* material)
{
    ID3DXEffect& effect = *effectOf(passType);
    for (const Binding& binding : scopeBindings(*this, passType, FxScopeMaterial)) {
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
    const PassTables tables = passTables(*this, passType);
    for (const Binding& binding : scopeBindings(*this, passType, FxScopeInstance)) {
        const std::uint32_t id = ids[FxScopeInstance][binding.idIndex];
        const InstanceSlot* value = instanceSlotOf(*object, id);
        if (value && value->data)
            setFloatConstants(tables, binding, std::uint32_t(curPass), value->data,
                              value->count * floatsPerElement(id));
    }
}
