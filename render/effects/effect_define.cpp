/*
 * Compares two define lists position by position, so the same definitions in another order count
 * as different.
 */
#include "render/effects/effect_define.h"

bool EffectDefine::sameList(const EffectDefine* a, const EffectDefine* b, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (a[i].flag != b[i].flag || a[i].code != b[i].code)
            return false;
    }
    return true;
}
