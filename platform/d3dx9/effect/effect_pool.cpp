/*
 * Keeps one value object per parameter name, so that callers asking for the same name and shape
 * hold the same ParameterValue. The first request fixes the shape and the default; later defaults
 * are ignored.
 */
#include "platform/d3dx9/effect/effect_pool.h"

#include "platform/d3dx9/effect/test_hooks.h"

#include <new>

namespace d3dxfx {

std::shared_ptr<ParameterValue> EffectPool::sharedValue(const Parameter& parameter)
{
    const auto found = values_.find(parameter.name);
    if (found == values_.end()) {
        auto value = std::make_shared<ParameterValue>(parameter.defaultValue);
        values_.emplace(parameter.name,
                        Entry{parameter.type, parameter.rows, parameter.columns, parameter.elements, value});
        return value;
    }
    const Entry& entry = found->second;
    // The words were sized by the first request, so a float3 asked for under the name of a float4
    // gets null.
    if (entry.type != parameter.type || entry.rows != parameter.rows || entry.columns != parameter.columns ||
        entry.elements != parameter.elements)
        return nullptr;
    return entry.value;
}

} // namespace d3dxfx

HRESULT D3DXCreateEffectPool(ID3DXEffectPool** ppPool)
{
    if (ppPool == nullptr)
        return D3DERR_INVALIDCALL;
    *ppPool = nullptr;
    // The output is already null here, so a failure leaves the caller no stale pointer.
    if (const HRESULT failure = d3dxfx::takeFailure(d3dx9_test::Call::CreateEffectPool); FAILED(failure))
        return failure;
    *ppPool = new (std::nothrow) d3dxfx::EffectPool;
    return *ppPool == nullptr ? E_OUTOFMEMORY : D3D_OK;
}
