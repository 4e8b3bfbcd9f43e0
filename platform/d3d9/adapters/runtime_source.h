#pragma once

// Where the runtime's adapters come from: the adapter description file named by the
// environment, or else the display.

#include "platform/d3d9/adapters/adapter_description.h"

#include <optional>

namespace d3d9rt {

inline constexpr char adapterDescriptionVariable[] = "ZORVAN_D3D9_ADAPTERS";

// Nothing when the named description cannot be read; the reason goes to standard error.
std::optional<RuntimeDescription> loadRuntimeDescription();

} // namespace d3d9rt
