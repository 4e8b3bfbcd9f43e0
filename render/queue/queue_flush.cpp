// Flushing the queue for one pass type: entries sorted, runs of one base technique drawn once per
// pass of it, and consecutive equal draws batched into instanced draw calls where the device
// allows.

#include "core/cvar_registry.h"
#include "render/device/render_device.h"
#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/geometry/geometry.h"
#include "render/queue/profile_records.h"
#include "render/queue/queue_state.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace RenderQueue {

namespace {

CVar* const instancingCVar =
    cvarRegister("r_instancing", CVarBool, "true", 1, "use hardware instancing when rendering");

// Each entry's base technique during a flush; room for a full queue, so that nothing is allocated
// per frame.
EffectTech* baseTechniques[capacity];

// Readies the entries for the walk in one pass over their bindings. Entries of an effect emptied by
// a failed reload can begin nothing: they leave the queue, and the others close up behind them.
// Bindings whose variant exists are resolved here; their sort keys are read when the flush sorts.
// Returns the new end, and whether some binding still names its variant by its linear index: such a
// variant is made in the order of drawing, after the sort, as its key changes when it is made.
std::pair<Entry*, bool> prepareEntries(Entry* first, Entry* end, bool sort)
{
    Entry* kept = first;
    bool unresolved = false;
    for (Entry* entry = first; entry != end; ++entry) {
        const Effect* effect = entry->binding->material->effect;
        if (effect == nullptr || effect->index == -1)
            continue;
        const auto position = static_cast<std::size_t>(kept - first);
        if (entry->binding->variant >= 0)
            baseTechniques[position] = resolve(entry->binding);
        else
            unresolved = true;
        if (sort)
            readSortKeys(position, *entry);
        *kept++ = *entry;
    }
    return {kept, unresolved};
}

// The walk's work per entry is long, so the memory reads of one entry's binding would not overlap
// with those of the next ones: the binding some entries ahead is fetched while the current one is
// drawn. Its fields lie in its first two cache lines.
constexpr std::ptrdiff_t bindingLookahead = 8;

void prefetchBinding(const EffectBinding* binding)
{
    const auto* bytes = reinterpret_cast<const char*>(binding);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
}

// Resolves every entry's binding in the order of drawing.
void resolveEntries(Entry* first, Entry* end)
{
    for (Entry* entry = first; entry != end; ++entry)
        baseTechniques[entry - first] = resolve(entry->binding);
}

// The instance stream joins the geometry as a further stream, so it must have room for one more, and
// stream 1 must be free for it.
bool canCarryInstanceStream(const Geometry& geometry)
{
    if (geometry.streamCount >= Geometry::maxStreams)
        return false;
    return std::none_of(geometry.streams, geometry.streams + geometry.streamCount,
                        [](const VertexPool* pool) { return pool->getLayout()->stream == 1; });
}

class FlushWalk {
public:
    FlushWalk(std::uint32_t passType, bool batching) : passType_(passType), batching_(batching) {}

    void run(Entry* first, Entry* end)
    {
        first_ = first;
        end_ = end;
        runStart_ = groupStart_ = first;
        while (groupStart_ != end_) {
            if (end_ - groupStart_ > bindingLookahead)
                prefetchBinding(groupStart_[bindingLookahead].binding);
            Entry* last = formGroup();
            if (!drawGroup(last))
                continue;
            nextGroup(last);
        }
        if (current_ != nullptr) {
            current_->endPass();
            current_->end();
        }
    }

private:
    EffectTech* baseOf(const Entry* entry) const { return baseTechniques[entry - first_]; }

    // The last entry of the group that starts at the group start.
    Entry* formGroup()
    {
        Entry* last = groupStart_;
        const EffectTech* base = baseOf(groupStart_);
        if (!batching_ || base == nullptr || !canCarryInstanceStream(*groupStart_->geometry))
            return last;
        ProfileScope scope(profileRecord<"can be batched">());
        std::int32_t limit = 0;
        for (Entry* next = last + 1; next != end_; last = next++) {
            if (next->geometry != groupStart_->geometry || next->binding->material != groupStart_->binding->material ||
                baseOf(next) != base)
                break;
            const auto size = static_cast<std::int32_t>(next - groupStart_);
            if (size == 1)
                limit = batchLimit(*groupStart_, *base, passType_);
            if (size >= limit)
                break;
        }
        return last;
    }

    // The technique a group is drawn with: its base technique alone, the companion's technique of
    // the same variant for an instanced group.
    EffectTech* techniqueOf(const Entry* last) const
    {
        EffectTech* base = baseOf(last);
        if (last == groupStart_ || base == nullptr)
            return base;
        const Effect* effect = last->binding->material->effect;
        return &state.instancing[effect->index].instancingEffect->techs[last->binding->variant];
    }

    // False, with the group skipped, when its technique cannot be had (a variant that failed to
    // compile) or cannot begin. A group without technique after another such group finds no
    // current technique either, so the null test comes first.
    bool drawGroup(Entry* last)
    {
        EffectTech* tech = techniqueOf(last);
        if ((tech == nullptr || tech != current_) && !changeTechnique(tech)) {
            pass_ = 0;
            runStart_ = groupStart_ = last + 1;
            return false;
        }
        const Material* material = last->binding->material;
        if (material != lastMaterial_) {
            ProfileScope scope(profileRecord<"set mat params">());
            lastMaterial_ = material;
            tech->setMaterialParams(passType_, material);
            tech->commitChanges();
        }
        ProfileScope scope(profileRecord<"flush batch">());
        if (last == groupStart_)
            drawSingle(*tech);
        else
            drawInstanced(*tech, last + 1);
        return true;
    }

    bool changeTechnique(EffectTech* tech)
    {
        ProfileScope scope(profileRecord<"tech change">());
        if (current_ != nullptr) {
            current_->endPass();
            current_->end();
        }
        current_ = tech;
        lastMaterial_ = nullptr;
        if (tech == nullptr || !tech->begin(passType_)) {
            current_ = nullptr;
            return false;
        }
        tech->setGlobalParams(passType_);
        tech->beginPass(pass_);
        return true;
    }

    void drawSingle(EffectTech& tech)
    {
        {
            ProfileScope scope(profileRecord<"inst set params">());
            tech.setInstanceParams(passType_, groupStart_->binding);
        }
        ProfileScope scope(profileRecord<"draw geometry">());
        Geometry& geometry = *groupStart_->geometry;
        if (geometry.bind())
            drawBound(geometry, 1);
    }

    // One draw of the group's geometry per instance, each instance reading its number from the
    // instance stream; the geometry's streams and declaration are as before afterwards.
    void drawInstanced(EffectTech& tech, Entry* groupEnd)
    {
        const auto instances = static_cast<std::uint32_t>(groupEnd - groupStart_);
        g_d3dDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | instances);
        g_d3dDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1);
        Geometry& geometry = *groupStart_->geometry;
        DeclCacheEntry* const declaration = geometry.declaration;
        const std::uint32_t streamCount = geometry.streamCount;
        geometry.streams[geometry.streamCount++] = state.instancePool;
        geometry.declaration = nullptr;
        {
            ProfileScope scope(profileRecord<"inst set params arr">());
            tech.setInstanceParamsArray(groupStart_, groupEnd, passType_);
        }
        {
            ProfileScope scope(profileRecord<"draw geometry arr">());
            if (geometry.bind())
                drawBound(geometry, instances);
        }
        geometry.streams[streamCount] = nullptr;
        geometry.streamCount = streamCount;
        geometry.declaration = declaration;
        g_d3dDevice->SetStreamSourceFreq(0, 1);
        g_d3dDevice->SetStreamSourceFreq(1, 1);
    }

    // Goes on with the run after its last group, replays the run in the technique's next pass, or
    // starts the next run.
    void nextGroup(Entry* last)
    {
        Entry* next = last + 1;
        if (next != end_ && baseOf(next) == baseOf(last)) {
            groupStart_ = next;
            return;
        }
        if (pass_ + 1 < current_->passCount[passType_]) {
            ++pass_;
            current_->endPass();
            current_->beginPass(pass_);
            groupStart_ = runStart_;
            return;
        }
        pass_ = 0;
        runStart_ = groupStart_ = next;
    }

    const std::uint32_t passType_;
    const bool batching_;
    Entry* first_ = nullptr;
    Entry* end_ = nullptr;
    Entry* runStart_ = nullptr;
    Entry* groupStart_ = nullptr;
    EffectTech* current_ = nullptr;
    const Material* lastMaterial_ = nullptr;
    std::uint32_t pass_ = 0;
};

} // namespace

void flush(std::uint32_t passType, bool sort)
{
    ProfileScope scope(profileRecord<"render flush">());
    if (state.count == 0)
        return;
    FxParams::resetOverrides();
    Entry* const first = state.entries;
    const auto [end, unresolved] = prepareEntries(first, first + state.count, sort);
    if (sort) {
        ProfileScope sortScope(profileRecord<"render sort">());
        sortEntries(first, baseTechniques, static_cast<std::size_t>(end - first));
    }
    if (unresolved)
        resolveEntries(first, end);
    const bool batching = instancingCVar != nullptr && instancingCVar->value.boolean != 0 &&
                          Render::isInstancingSupported() && state.instancePool != nullptr;
    FlushWalk(passType, batching).run(first, end);
    state.count = 0;
}

} // namespace RenderQueue
