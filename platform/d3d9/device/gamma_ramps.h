#pragma once

// Gamma ramps belong to the adapter's display, not to a device: a ramp set through one device
// stays after the device is gone, until another is set. A ramp never set is the identity.

#include "platform/d3d9/d3d9_structs.h"

namespace d3d9rt {

D3DGAMMARAMP gammaRamp(UINT adapter);
void setGammaRamp(UINT adapter, const D3DGAMMARAMP& ramp);

} // namespace d3d9rt
