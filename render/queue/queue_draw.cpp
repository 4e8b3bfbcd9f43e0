// Resolving a binding to its technique, the draw call of a geometry, and the immediate draw outside
// the queue.

#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/geometry/geometry.h"
#include "render/queue/profile_records.h"
#include "render/queue/queue_state.h"

namespace RenderQueue {

// Returns null when the effect is absent or not loaded, or its variant cannot be had. A negative
// variant has not been made yet: compileTech() gets the binding's own field to work on, and the
// sort key is refreshed because it changes with the variant.
EffectTech* resolve(EffectBinding* binding)
{
    Effect* effect = binding->material->effect;
    if (effect == nullptr || !effect->isLoaded())
        return nullptr;
    if (binding->variant < 0) {
        if (!effect->compileTech(binding->variant, true))
            return nullptr;
        binding->updateSortKey();
    }
    // Keeps the index inside techs: with 3 variants, 2 is the last accepted.
    if (binding->variant >= effect->variantCount)
        return nullptr;
    return &effect->techs[binding->variant];
}

// Expects the geometry to be bound already. A failed draw is not counted; 200 primitives in 10
// instances count as one call and 2000 primitives.
bool drawBound(const Geometry& geometry, std::uint32_t instances)
{
    if (!geometry.draw())
        return false;
    countDraw(geometry.primitiveCount * instances);
    return true;
}

void draw(EffectBinding* binding, Geometry* geometry, std::uint32_t passType)
{
    ProfileScope scope(profileRecord<"render draw">());
    EffectTech* tech = resolve(binding);
    if (tech == nullptr || !tech->begin(passType))
        return;
    tech->setGlobalParams(passType);
    tech->setMaterialParams(passType, binding->material);
    // Bound once for all passes; if that fails, the passes still begin and end in pairs, without
    // drawing.
    const bool bound = geometry->bind();
    for (std::uint32_t pass = 0; pass < tech->passCount[passType]; ++pass) {
        tech->beginPass(pass);
        tech->setInstanceParams(passType, binding);
        if (bound)
            drawBound(*geometry, 1);
        tech->endPass();
    }
    tech->end();
}

} // namespace RenderQueue
