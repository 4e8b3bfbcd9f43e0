#include "platform/windows/common_controls.h"

#include "platform/windows/window_object.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    // The controls the system uses are the window system's own built-in classes.
    winsys::registerBuiltInClasses();
    return TRUE;
}
