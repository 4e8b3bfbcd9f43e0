#pragma once

// Whether an IDirect3DDevice9::BeginScene is outstanding: set and cleared by the frame, read by the
// lifecycle to begin the scene again after a reset, which ends it on the device.

namespace Render::detail {

bool& sceneOpen();

} // namespace Render::detail
