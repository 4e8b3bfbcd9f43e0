#pragma once

// Test interface of the window system: answering message boxes and starting afresh.

#include "platform/windows/user_types.h"

#include <functional>
#include <string_view>

namespace windows_test {

// Answers every MessageBoxA instead of the display; an empty function removes the hook.
using MessageBoxAnswer = std::function<int(HWND owner, std::string_view text, std::string_view caption, UINT type)>;
void answerMessageBoxes(MessageBoxAnswer answer);

// Destroys every window and class, empties the queue and drops GDI objects and the cursor
// clip. The program's resources stay.
void reset();

} // namespace windows_test
