/*
 * Opens the sample dialog with a procedure that logs its commands in one list shared by all such
 * dialogs; startSampleDialog empties the list before it creates the dialog.
 */
#include "tests/platform/windows/dialog_commands.h"

#include "platform/windows/dialog.h"
#include "platform/windows/messages.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/sample_resources.h"

namespace windows_test {

std::vector<std::pair<int, int>> heardCommands;

INT_PTR commandRecordingProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        heardCommands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    // Commands are recorded but still reported as unhandled; only WM_INITDIALOG gets TRUE.
    return message == WM_INITDIALOG;
}

HWND startSampleDialog()
{
    reset();
    registerSampleResources();
    heardCommands.clear();
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, commandRecordingProc, 0);
}

} // namespace windows_test
