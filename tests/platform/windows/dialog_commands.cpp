#include "tests/platform/windows/dialog_commands.h"

#include "platform/windows/messages.h"

namespace windows_test {

std::vector<std::pair<int, int>> heardCommands;

INT_PTR commandRecordingProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        heardCommands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return message == WM_INITDIALOG;
}

} // namespace windows_test
