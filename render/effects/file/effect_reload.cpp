// Reloading an effect after a flag it is pinned to changed, or after its file changed.

#include "core/log_stream.h"
#include "render/effects/file/effect.h"

#include <algorithm>
#include <vector>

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
    // The saved order is the index order, and compileTech hands out indexes in the order of its
    // calls, so each variant gets its old index back as long as all of them can be made.
    for (std::int32_t i = 0; i < variantCount; ++i)
        saved.push_back({~std::int32_t(variants[i].linear), techs[i].compiled});
    // reset clears name, so load needs a copy of it.
    const std::string savedName = name;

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
