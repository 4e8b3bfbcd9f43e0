// The instance values of a batch drawn with hardware instancing: each instance parameter's values of
// every drawn object, gathered back to back into one buffer and written into the shader constants,
// with the element count of one instance in the constant named "<name>Size".

#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "render/common/render_queue_entry.h"
#include "render/effects/tech/effect_tech_uploads.h"

#include <algorithm>
#include <array>
#include <string>

using namespace effect_uploads;

namespace {

using BatchBuffer = std::array<float, EffectTech::maxBatchBytes / sizeof(float)>;

// Gathers one parameter's values: `perInstance` floats for each entry, in order. An entry with fewer
// elements than the first is filled up with zeros, one with more gives only as many, one without
// values gives zeros, so that instance i always begins at i * perInstance. Entries that no longer fit
// the buffer are left out (one "WARNING" line per run). Returns the floats gathered.
std::uint32_t gather(const RenderQueue::Entry* first, const RenderQueue::Entry* end, std::uint32_t paramId,
                     std::uint32_t perInstance, BatchBuffer& buffer, const std::string& effectName)
{
    const std::uint32_t perElement = floatsPerElement(paramId);
    std::uint32_t gathered = 0;
    for (const RenderQueue::Entry* entry = first; entry != end; ++entry) {
        if (buffer.size() - gathered < perInstance) {
            static bool warned = false;
            if (!warned) {
                warned = true;
                QEL::logLine("WARNING", "Effect: instance values of ", FxParams::desc(paramId)->name, " in ",
                             effectName, " exceed ", EffectTech::maxBatchBytes, " bytes; the batch's last ",
                             end - entry, " instances get none");
            }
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

void EffectTech::setInstanceParamsArray(const RenderQueue::Entry* first, const RenderQueue::Entry* end,
                                        std::uint32_t passType)
{
    const PassTables tables = passTables(*this, passType);
    if (!tables.vertex && !tables.pixel)
        return;
    const std::uint32_t pass = std::uint32_t(curPass);
    BatchBuffer buffer;
    for (const Binding& binding : scopeBindings(*this, passType, FxScopeInstance)) {
        const std::uint32_t id = ids[FxScopeInstance][binding.idIndex];
        const InstanceSlot* firstSlot = instanceSlotOf(*first->binding, id);
        if (!firstSlot)
            continue;
        const std::uint32_t count = firstSlot->count;
        const std::uint32_t gathered = gather(first, end, id, count * floatsPerElement(id), buffer, name);
        if (gathered == 0)
            continue;
        setFloatConstants(tables, binding, pass, buffer.data(), gathered);
        if (tables.vertex && binding.vsSize[pass])
            tables.vertex->SetInt(g_d3dDevice, binding.vsSize[pass], INT(count));
        if (tables.pixel && binding.psSize[pass])
            tables.pixel->SetInt(g_d3dDevice, binding.psSize[pass], INT(count));
    }
}
