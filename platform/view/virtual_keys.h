#pragma once

// Qt's keys as the window system's virtual keys.

#include "platform/windows/user_types.h"

#include <optional>

class QKeyEvent;

namespace view {

struct VirtualKey {
    WPARAM key = 0;
    // The keys of the arrow block, and the keypad's Enter.
    bool extended = false;
};

// The virtual key of a key event: letters and digits as themselves, the keys the dialogs use by
// their names, other keys that type a character as VK_PACKET; none for keys the window system
// does not use.
std::optional<VirtualKey> virtualKey(const QKeyEvent& event);

} // namespace view
