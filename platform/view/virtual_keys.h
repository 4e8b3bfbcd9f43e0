#pragma once

// Qt's keys as the window system's virtual keys.

#include "platform/windows/user_types.h"

namespace view {

// The virtual key of a Qt key, or 0 for keys the window system does not use.
WPARAM virtualKey(int qtKey);

} // namespace view
