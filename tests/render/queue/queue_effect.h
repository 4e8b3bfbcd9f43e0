#pragma once

// The effect file that the render queue's tests and benchmark draw with.

#include "render/shaders/fx_flags.h"

#include <cstdint>
#include <string>

namespace queue_testing {

// The effect file of that name: two variants by QUALITY: "low" with a one-pass technique, "high" with a two-pass
// one, each for the pass type Opaque and annotated "instanced". Its instancing companion holds
// `worlds` world matrices per draw; `instanced` false leaves the annotation out.
std::string queueEffect(const std::string& name, int worlds, bool instanced = true);

constexpr std::uint32_t opaque = 0;
using FxFlags::QUALITY;
constexpr std::int16_t low = 0, high = 2; // QUALITY's codes

} // namespace queue_testing
