/*
 * Runs the sample dialogs with a procedure that logs into the current test's record. A dialog
 * procedure is a plain function without access to the fixture, so SetUp points a shared pointer at
 * the record and TearDown clears it. A modal run ends when OK or Cancel is heard, and that id is
 * its result.
 */
#include "tests/platform/windows/dialog_fixture.h"

#include "platform/windows/windows_test.h"

namespace windows_test {

namespace {

DialogLog* currentLog = nullptr;

INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    currentLog->messages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        currentLog->shownAtInit = IsWindowVisible(dialog);
        // The wParam of WM_INITDIALOG is the control that gets the focus when the procedure
        // returns TRUE.
        currentLog->focusAtInit = reinterpret_cast<HWND>(wParam);
        // Runs after the two values above are stored, so a test's hook cannot alter them.
        if (currentLog->onInit)
            currentLog->onInit(dialog);
        return TRUE;
    case WM_COMMAND:
        currentLog->commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void OutOfReach::apply(HWND dialog) const
{
    if (disabled)
        EnableWindow(GetDlgItem(dialog, disabled), FALSE);
    if (hidden)
        ShowWindow(GetDlgItem(dialog, hidden), SW_HIDE);
}

void DialogTest::SetUp()
{
    windows_test::reset();
    registerSampleResources();
    currentLog = &record;
}

void DialogTest::TearDown()
{
    currentLog = nullptr;
    windows_test::reset();
}

INT_PTR DialogTest::runModal(WORD templateId)
{
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(templateId), nullptr, recordingProc, 0);
}

HWND DialogTest::openModeless()
{
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
}

} // namespace windows_test
