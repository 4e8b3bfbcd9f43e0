#pragma once

// The adapters of the X display: one per active output, with the output's modes in the pixel
// format of the screen's depth and its current mode as the desktop mode.

#include "platform/d3d9/adapters/adapter_description.h"

#include <vector>

namespace d3d9rt {

// Empty when there is no display, or its depth has no Direct3D display format.
std::vector<AdapterDescription> displayAdapters();

} // namespace d3d9rt
