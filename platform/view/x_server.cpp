#include "platform/view/x_server.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace view {

bool xServerAnswers(const std::string& displayName)
{
    Display* connection = XOpenDisplay(displayName.c_str());
    if (!connection)
        return false;
    XCloseDisplay(connection);
    return true;
}

void repeatKeysByPressesAlone(void* xDisplay)
{
    Bool supported = False;
    XkbSetDetectableAutoRepeat(static_cast<Display*>(xDisplay), True, &supported);
}

} // namespace view
