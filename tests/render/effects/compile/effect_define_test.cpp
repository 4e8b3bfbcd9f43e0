// Defines as macros: a flag's name defined as its value's name; none for an unset flag or a code
// the flag does not have.

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "render/effects/compile/effect_define.h"
#include "render/shaders/fx_flags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MacroRow {
    EffectDefine define;
    const char* name; // null: no macro
    const char* value;
};

TEST(EffectDefineMacro, NamesTheFlagAndItsValue)
{
    const MacroRow rows[] = {
        {{FxFlags::SHADER_VERSION, 2}, "SHADER_VERSION", "20"},
        {{FxFlags::BLUR_FILTER, 1}, "BLUR_FILTER", "SIMPLE_FILTERx4"},
        {{FxFlags::SHADER_VERSION, FxFlags::notSet}, nullptr, nullptr},
        {{FxFlags::SHADER_VERSION, 7}, nullptr, nullptr},
        {{FxFlags::count, 1}, nullptr, nullptr},
    };
    for (const MacroRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.define.flag) + "/" + std::to_string(row.define.code));
        D3DXMACRO macro{"untouched", "untouched"};
        ASSERT_EQ(EffectDefine::toMacro(row.define, macro), row.name != nullptr);
        EXPECT_STREQ(macro.Name, row.name ? row.name : "untouched");
        EXPECT_STREQ(macro.Definition, row.value ? row.value : "untouched");
    }
}

TEST(EffectDefineOrder, ComparesFlagsOnly)
{
    EXPECT_TRUE(EffectDefine::less({0, 9}, {3, 1}));
    EXPECT_FALSE(EffectDefine::less({3, 1}, {0, 9}));
    EXPECT_FALSE(EffectDefine::less({3, 1}, {3, 2}));
}

} // namespace
