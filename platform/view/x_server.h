#pragma once

// A look at the X server apart from Qt (the X headers' macros do not mix with Qt's).

#include <string>

namespace view {

// True when the X server of that display name accepts a connection.
bool xServerAnswers(const std::string& displayName);

// Asks the X server to repeat a held key by presses alone, without a release before each
// (XKB's detectable auto-repeat), on Qt's connection to it (an Xlib Display). The releases
// would reach the program as releases of the key, since Qt tells them from real ones only when
// the press that follows has already arrived.
void repeatKeysByPressesAlone(void* xDisplay);

} // namespace view
