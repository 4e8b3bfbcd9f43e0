#pragma once

// What the dialog manager keeps for each dialog window.

#include "platform/windows/window_object.h"

#include <string>

namespace winsys {

struct DialogData : WindowData {
    DLGPROC procedure = nullptr;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    WORD defaultId = 0;
    // The control that had the focus when the dialog was last deactivated: it has it again when the
    // dialog is active again.
    HWND focusToRestore = nullptr;
    // Pixels per 4 horizontal and 8 vertical dialog units: the dialog font's base units.
    POINT baseUnits{8, 16};
    std::u16string typeface;
    WORD pointSize = 0;
};

// The dialog font's base units of the dialog a control sits in (the system font's otherwise).
POINT dialogBaseUnits(HWND window);

} // namespace winsys
