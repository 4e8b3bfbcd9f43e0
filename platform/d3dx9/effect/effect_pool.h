#pragma once

// An effect pool: the values of `shared` parameters, common to every effect created in it and
// matched by name and type.

#include "platform/d3d9/ref_counted.h"
#include "platform/d3dx9/effect/effect_model.h"
#include "platform/d3dx9/effect/parameter_value.h"

#include <map>
#include <memory>

namespace d3dxfx {

class EffectPool final : public d3d9rt::RefCounted<ID3DXEffectPool> {
public:
    // The pool's value of this shared parameter, made from its default when the pool has none
    // yet; null when the pool holds a parameter of this name with another type.
    std::shared_ptr<ParameterValue> sharedValue(const Parameter& parameter);

private:
    struct Entry {
        D3DXPARAMETER_TYPE type;
        std::uint32_t rows;
        std::uint32_t columns;
        std::uint32_t elements;
        std::shared_ptr<ParameterValue> value;
    };
    std::map<std::string, Entry> values_;
};

} // namespace d3dxfx
