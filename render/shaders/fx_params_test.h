#pragma once

// Test interface of the shader parameter registry: the renderer itself never sets an override flag,
// so tests set them here to see the global uploads leave an overridden parameter alone.

#include <cstdint>

namespace fx_params_test {

// Sets or clears the override flag of a parameter id below FxParams::count.
void setOverride(std::uint32_t id, bool overridden);

} // namespace fx_params_test
