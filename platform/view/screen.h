#pragma once

// The screen: shows the window system's windows with Qt Widgets and feeds the user's input
// back to it as messages.

#include <optional>
#include <string>

namespace view {

// Why no screen can be opened (no display named in the environment, or none reachable), or
// nothing when one can.
std::optional<std::string> missingDisplay();

// Opens the screen and makes it the window system's display. Without a display it says so
// on standard error and returns false. argc and argv must outlive the screen.
bool openScreen(int& argc, char** argv);
void closeScreen();

} // namespace view
