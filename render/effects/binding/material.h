#pragma once

// A material bound to an effect: its material-scope parameter values, one per slot of the effect's
// material scope, and its choice of value for flags. The renderer reads materials; the code that uses
// the renderer makes them.

#include "render/shaders/fx_param_value.h"

#include <cstdint>

class Effect;

struct MaterialFlagSetting {
    std::uint32_t flag;
    std::int16_t code; // -1 chooses "not_used"
};

struct Material {
    static constexpr std::uint32_t maxValues = 16;
    static constexpr std::uint32_t maxFlagSettings = 32;

    Effect* effect = nullptr;
    FxParamValue values[maxValues];
    std::uint32_t flagSettingCount = 0;
    MaterialFlagSetting flagSettings[maxFlagSettings]{};
};
