#pragma once

// What the window system needs of a screen. With none installed the model runs on its own:
// nothing is shown, message loops end when their queue runs dry, message boxes go to stderr.

#include "platform/windows/clock.h"
#include "platform/windows/user_types.h"

#include <optional>
#include <string_view>

namespace winsys {

enum class WindowChange { Created, Destroyed, Shown, Hidden, Geometry, Text, Style, State, Focus, Icon };

class Display {
public:
    virtual ~Display() = default;
    // The model changed a window; the display shows the change.
    virtual void windowChanged(HWND window, WindowChange change) = 0;
    // Blocks until the user has done something, turned into messages posted to the queue, or
    // until the time given has passed (a timer is due then). Returns false when no input can
    // come any more.
    virtual bool waitForInput(std::optional<Milliseconds> timeout) = 0;
    // Shows a modal message box and returns the id of the button chosen.
    virtual int showMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) = 0;
};

// The display in use, or null. The caller keeps it alive while installed.
void setDisplay(Display* display);
Display* currentDisplay();

// Keyboard input the display got for a top-level window, queued as Windows queues it. A press
// is WM_KEYDOWN, then WM_CHAR for each character it typed; a release is WM_KEYUP. Their lParam
// holds the repeat count 1, the key's scan code, the extended-key flag (the keys of the arrow
// block, the keypad's Enter), whether the key was down before (a press of a key held down, which
// is the display repeating it, and every release) and, for a release, the transition flag. The
// messages go to the window with the focus as it is when they are taken off the queue (the
// window itself when the focus is not in it), so keys typed ahead go where the keys before them
// moved it.
BOOL postKeyPress(HWND window, WPARAM key, bool extended, std::u16string_view typed);
BOOL postKeyRelease(HWND window, WPARAM key, bool extended);
// The display lost the keyboard: the keys held are released where the program cannot see it,
// and their next press is a press again.
void forgetKeysHeld();

// Mouse input the display got over a window, the point on the screen, queued as Windows queues
// it: to the window that has captured the mouse when one has, else to that window. A press goes
// to the client area or, where the window's hit test puts it, to a part of its frame
// (WM_NCLBUTTONDOWN with the point on the screen); moves and releases go to the client area.
// Client-area messages carry the point in the target's client coordinates.
BOOL postMousePress(HWND window, bool doubleClick, POINT onScreen);
BOOL postMouseMove(HWND window, POINT onScreen);
BOOL postMouseRelease(HWND window, POINT onScreen);

// The size of the screen in pixels; 1024 x 768 until a display says otherwise.
void setScreenSize(int width, int height);

} // namespace winsys
