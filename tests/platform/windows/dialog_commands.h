#pragma once

// A dialog procedure for tests that only records the commands its dialog hears.

#include "platform/windows/user_types.h"

#include <utility>
#include <vector>

namespace windows_test {

// The commands heard by dialogs of commandRecordingProc: (id, notification), in order.
extern std::vector<std::pair<int, int>> heardCommands;

// Records each WM_COMMAND in heardCommands; lets the dialog manager set the first focus.
INT_PTR commandRecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Starts the window system afresh with the sample dialog open, modeless, of commandRecordingProc,
// no command heard yet.
HWND startSampleDialog();

} // namespace windows_test
