#pragma once

// The screen: shows the window system's windows with Qt Widgets and feeds the user's input
// back to it as messages.

#include <memory>
#include <optional>
#include <string>

class QApplication;

namespace view {

class Accessibility;
class QtDisplay;

// Why no screen can be opened (no display named in the environment, or none reachable), or
// nothing when one can.
std::optional<std::string> missingDisplay();

// The screen while it lives: Qt's application object and the window system's display on it.
// It belongs to a scope of main, so that every Qt object is gone before the program's globals
// and Qt's own are destroyed at exit.
class Screen {
public:
    // Opens the screen and makes it the window system's display, described to assistive clients
    // through Qt's accessibility. Without a display it says so on standard error and stays closed.
    // argc and argv must outlive the screen.
    Screen(int& argc, char** argv);
    // Takes the display and its accessibility from the window system, then closes the widgets and
    // the application.
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool isOpen() const { return application_ != nullptr; }

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QtDisplay> display_;
    std::unique_ptr<Accessibility> accessibility_;
};

} // namespace view
