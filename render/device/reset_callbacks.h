#pragma once

namespace Render {

// Runs every reset callback in registration order.
void runResetCallbacks();

} // namespace Render
