#pragma once

// Test interface of the window system: answering message boxes, moving the clock and starting
// afresh.

#include "platform/windows/user_types.h"

#include <functional>
#include <string_view>

namespace windows_test {

// Answers every MessageBoxA instead of the display; an empty function removes the hook.
using MessageBoxAnswer = std::function<int(HWND owner, std::string_view text, std::string_view caption, UINT type)>;
void answerMessageBoxes(MessageBoxAnswer answer);

// Destroys every window, class and timer, empties the queue, forgets the keys held and where the
// pointer is, drops GDI objects and the cursor clip, and lets the clock run. The program's
// resources stay.
void reset();

// Stops the window system's clock, then moves it on: timers come due without sleeping, and
// only this call moves the clock until reset().
void advanceClock(DWORD milliseconds);

} // namespace windows_test
