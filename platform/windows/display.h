#pragma once

// What the window system needs of a screen. With none installed the model runs on its own:
// nothing is shown, message loops end when their queue runs dry, message boxes go to stderr.

#include "platform/windows/user_types.h"

#include <string_view>

namespace winsys {

enum class WindowChange { Created, Destroyed, Shown, Hidden, Geometry, Text, Style, State, Focus, Icon };

class Display {
public:
    virtual ~Display() = default;
    // The model changed a window; the display shows the change.
    virtual void windowChanged(HWND window, WindowChange change) = 0;
    // Blocks until the user has done something, turned into messages posted to the queue.
    // Returns false when no input can come any more.
    virtual bool waitForInput() = 0;
    // Shows a modal message box and returns the id of the button chosen.
    virtual int showMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) = 0;
};

// The display in use, or null. The caller keeps it alive while installed.
void setDisplay(Display* display);
Display* currentDisplay();

// Queues keyboard input the display got for a top-level window. It goes to the window with the
// focus as it is when the message is taken off the queue (the window itself when the focus is
// not in it), so keys typed ahead go where the keys before them moved the focus.
BOOL postKeyboardInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The size of the screen in pixels; 1024 x 768 until a display says otherwise.
void setScreenSize(int width, int height);

} // namespace winsys
