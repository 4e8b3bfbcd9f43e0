/*
 * Orders, compares and translates defines: the order looks at the flag alone, while equality also
 * needs the code and compares index by index, so equal sets in different order count as different.
 */
#include "render/effects/compile/effect_define.h"

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "render/shaders/fx_flags.h"

bool EffectDefine::less(const EffectDefine& a, const EffectDefine& b)
{
    return a.flag < b.flag;
}

bool EffectDefine::toMacro(const EffectDefine& define, D3DXMACRO& out)
{
    const FxFlagDesc* flag = FxFlags::byId(define.flag);
    if (!flag || define.code == FxFlags::notSet)
        return false;
    const char* value = FxFlags::valueName(*flag, define.code);
    if (!value)
        return false;
    // Only the two pointers are stored; no text is copied into the macro.
    out = {flag->name, value};
    return true;
}

bool EffectDefine::sameList(const EffectDefine* a, const EffectDefine* b, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (a[i].flag != b[i].flag || a[i].code != b[i].code)
            return false;
    }
    return true;
}
