// The process-wide table of effects: lookup by name, emptying, the file name of an effect, and
// reloading effects after a flag they are pinned to changed, or after their files changed.

#include "core/log_stream.h"
#include "render/effects/file/effect.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

Effect table[Effect::maxEffects];
// Entries below this count have been handed out by getEffect. One whose reload failed stays among
// them, emptied, so pointers to it still point at an entry of the table.
std::uint32_t usedCount = 0;

} // namespace

Effect::Effect()
{
    clearSlots();
}

std::int32_t Effect::tablePosition() const
{
    return static_cast<std::int32_t>(this - table);
}

void Effect::clearSlots()
{
    std::fill(&paramSlot[0][0], &paramSlot[0][0] + sizeof paramSlot / sizeof paramSlot[0][0], -1);
    std::fill(std::begin(flagToDim), std::end(flagToDim), -1);
    std::fill(std::begin(paramCount), std::end(paramCount), 0);
}

Effect* Effect::getEffect(const char* name)
{
    if (std::strlen(name) > maxNameLength) {
        QEL::logLine("ERROR", "cant load effect ", name, ": name longer than 63 characters");
        return nullptr;
    }
    for (std::uint32_t i = 0; i < usedCount; ++i) {
        if (table[i].name == name)
            return &table[i];
    }
    if (usedCount == maxEffects) {
        QEL::logLine("ERROR", "cant load effect ", name, ": all 32 effects are in use");
        return nullptr;
    }
    // Effects pinned to a global flag reload when it changes.
    FxFlags::setGlobalFlagListener(&Effect::reloadForFlag);
    // The entry is counted only once load succeeds; on failure reset clears what was partly read,
    // and the same entry serves the next name.
    Effect& entry = table[usedCount];
    if (!entry.load(name)) {
        entry.reset();
        return nullptr;
    }
    ++usedCount;
    return &entry;
}

void Effect::releaseAll()
{
    for (std::uint32_t i = 0; i < usedCount; ++i)
        table[i].reset();
    usedCount = 0;
}

void Effect::initModule() {}

void Effect::shutdown()
{
    releaseAll();
}

void Effect::reset()
{
    static std::uint32_t lastGeneration = 0;
    // One counter serves the whole table, so the new value differs from the earlier ones of the
    // other entries too, not just of this one.
    generation = ++lastGeneration;
    name.clear();
    index = -1;
    for (EffectTech& tech : techs)
        tech.release();
    for (SDDataChunk& source : sources)
        source.clear();
    // Each combo holds its own reference on its effect, beside those of the variants. It must be
    // dropped before comboCount goes to zero below, or the effect would leak.
    for (std::int32_t k = 0; k < comboCount; ++k) {
        if (combos[k].effect)
            combos[k].effect->Release();
    }
    variantCount = compileCount = variantTotal = pinCount = dimCount = sourceCount = comboCount = 0;
    clearSlots();
    failures.forget();
}

const char* Effect::fileNameOf(const char* name)
{
    static std::string fileName;
    // Cuts at the first '+': "water+fog" gives "water.lfx", and a name without one is kept whole.
    fileName.assign(name, std::strcspn(name, "+"));
    fileName += ".lfx";
    return fileName.c_str();
}

void Effect::reloadForFlag(std::uint32_t flag)
{
    for (std::uint32_t i = 0; i < usedCount; ++i) {
        if (flag == FxFlags::all || table[i].isPinnedTo(flag))
            table[i].reload();
    }
}

void Effect::reloadAll()
{
    // Emptied first, otherwise the reloads could take the former compiled effects from the cache.
    EffectTech::clearShaderCache();
    reloadForFlag(FxFlags::all);
}

bool Effect::isPinnedTo(std::uint32_t flag) const
{
    return std::find(pins, pins + pinCount, flag) != pins + pinCount;
}

void Effect::reload()
{
    struct SavedVariant {
        std::int32_t handle;
        bool compiled;
    };
    std::vector<SavedVariant> saved;
    // Saved in index order as negative handles, which compileTech takes as variants still to be
    // made: linear index 5 becomes -6.
    for (std::int32_t i = 0; i < variantCount; ++i)
        saved.push_back({~std::int32_t(variants[i].linear), techs[i].isCompiled()});
    const std::string savedName = name;

    // load appends to the pin and parameter counts, so it needs them at zero.
    reset();
    if (!load(savedName.c_str())) {
        reset();
        QEL::logLine("ERROR", "cant reload effect ", savedName);
        return;
    }
    for (SavedVariant& variant : saved) {
        if (!compileTech(variant.handle, variant.compiled))
            QEL::logLine("ERROR", "cant compile tech in effect ", savedName);
    }
}
