#pragma once

// The whole renderer over the life of the framework's device (g_d3dDevice), and its frame. The
// owner of the device runs onDeviceCreated once after creating it, beforeReset and afterReset
// around every IDirect3DDevice9::Reset, onDeviceDestroyed once before releasing it, and
// presentScene once per frame. Each sequence visits every renderer module in a fixed order.
// Everything runs on the device's thread.

namespace Render {

// Initialises every module on the new device and saves the gamma ramp in force. Begins a new device
// life: failures that repeat at every draw or frame are written once per device life.
void onDeviceCreated();
// Gives the saved gamma ramp back and shuts every module down; no scene stays open.
void onDeviceDestroyed();
// Lets go of everything in the default pool so that Reset can succeed.
void beforeReset();
// Makes it again after a successful Reset, and begins the scene again when one was open. Begins a
// new device life.
void afterReset();

// Reports the frame's counters, ends and presents the open scene and begins the next one. 1, or 0
// when Present failed (a "WARNING" line, once per device life): the scene stays closed and the
// owner asks checkDevice what to do.
int presentScene();
// The frame's counters under the statistics group "render", each counter starting again.
void reportFrameStats();

} // namespace Render
