#include "platform/view/x_server.h"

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

} // namespace view
