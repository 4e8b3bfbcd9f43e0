#pragma once

// The texture manager: the one resource manager of the process, from device creation to device
// destruction, and the texture walks around a device reset. All of it runs on the device's
// thread.

#include "render/resources/resource_mgr.h"

namespace Render {

// Creates the manager and registers the dump "tex" (once per process). When its memory cannot be
// had the manager stays null, after one ERROR line.
void initTextureManager();
void destroyTextureManager();
ResourceMgr* getTextureManager();

// Unload, then load again, every registered texture of the default pool; nothing without a manager.
void texturesBeforeReset();
void texturesAfterReset();

} // namespace Render
