#pragma once

// The sample dialog as the dialog tests run it: its dialog procedure records what the dialog
// hears and ends the dialog on OK and Cancel; the fixture runs it modally on a scripted display,
// or opens it modeless.

#include "platform/windows/dialog.h"
#include "platform/windows/window.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace windows_test {

// What the dialog procedure saw, and what it does on WM_INITDIALOG.
struct DialogLog {
    std::vector<UINT> messages;
    std::vector<std::pair<int, int>> commands; // (id, notification)
    std::function<void(HWND)> onInit;
    bool shownAtInit = true;
    HWND focusAtInit = nullptr;
};

// The controls of a dialog that a case puts out of the player's reach before it starts: one
// disabled, one hidden (by id, 0 for none).
struct OutOfReach {
    int disabled = 0;
    int hidden = 0;
    void apply(HWND dialog) const;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The modal run's result: the id of the button that ended it, or -1.
    INT_PTR runModal(WORD templateId = sampleDialogId);
    HWND openModeless();

    // During the modal run, the dialog is the active window.
    static HWND dialog() { return GetActiveWindow(); }
    static HWND item(int id) { return GetDlgItem(dialog(), id); }

    DialogLog record;
    ScriptedDisplay display;
};

} // namespace windows_test
