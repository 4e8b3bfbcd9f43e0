#pragma once

// A look at the X server apart from Qt (the X headers' macros do not mix with Qt's).

#include <string>

namespace view {

// True when the X server of that display name accepts a connection.
bool xServerAnswers(const std::string& displayName);

} // namespace view
