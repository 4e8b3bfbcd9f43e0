// The classes the dialog manager and its controls are made of.

#include "platform/windows/controls.h"
#include "platform/windows/dialog.h"
#include "platform/windows/gdi.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace winsys {

void registerBuiltInClasses()
{
    struct BuiltIn {
        const char* name;
        WNDPROC procedure;
        // Whether the class is marked wide once it is registered; of these rows only the dialog
        // class is not.
        bool wide;
    };
    static constexpr BuiltIn builtIns[] = {
        {dialogClassName, DefDlgProcA, false},
        {"BUTTON", buttonProc, true},
        {"LISTBOX", listBoxProc, true},
        {"STATIC", staticProc, true},
    };
    for (const BuiltIn& builtIn : builtIns) {
        // Starts zeroed for each row, so the fields not set below stay zero or null.
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = builtIn.procedure;
        windowClass.lpszClassName = builtIn.name;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // The mark is looked up by class name, so it is set only after the registration under that
        // name has succeeded.
        if (RegisterClassA(&windowClass))
            markClassWide(builtIn.name, builtIn.wide);
    }
}

} // namespace winsys
