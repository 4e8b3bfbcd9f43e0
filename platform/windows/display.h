#pragma once

// What the window system needs of a screen. With none installed the model runs on its own:
// nothing is shown, message loops end when their queue runs dry, message boxes go to stderr.

#include "platform/windows/clock.h"
#include "platform/windows/user_types.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace winsys {

// What changed in a window. PlacedOnScreen: the screen moved, minimized or restored the window, and
// the model has taken the change; the display shows it so already. Every other change is the
// program's, which the display shows.
enum class WindowChange { Created, Destroyed, Shown, Hidden, Geometry, Text, Style, State, Focus, Icon, PlacedOnScreen };

// A message box on the screen, which the user answers while the program waits for input. It leaves
// the screen when destroyed, answered or not.
class ShownMessageBox {
public:
    virtual ~ShownMessageBox() = default;
    // The id of the button the user chose (IDOK, IDCANCEL, IDYES, IDNO), once chosen.
    virtual std::optional<int> answer() const = 0;
};

class Display {
public:
    virtual ~Display() = default;
    // The model changed a window; the display shows the change.
    virtual void windowChanged(HWND window, WindowChange change) = 0;
    // Blocks until the user has done something, turned into messages posted to the queue or an
    // answer to a message box, or until the time given has passed (a timer is due then). Returns
    // false when no input can come any more.
    virtual bool waitForInput(std::optional<Milliseconds> timeout) = 0;
    // Turns the input the display holds now into messages posted to the queue, without waiting.
    virtual void pollInput() = 0;
    // Shows a message box over the owner's top-level window, modal to the program's windows, and
    // returns at once; a wait for input returns once the user has answered it.
    virtual std::unique_ptr<ShownMessageBox> openMessageBox(HWND owner, std::string_view text,
                                                            std::string_view caption, UINT type) = 0;
};

// The display in use, or null. The caller keeps it alive while installed.
void setDisplay(Display* display);
Display* currentDisplay();

// A key as the keyboard names it: its virtual key, its scan code in the first scan-code set (0
// when the keyboard did not say), and whether it is one of the extended keys (the arrow block,
// Insert, Delete, Home, End, Page Up and Down, the right Ctrl and Alt, the keypad's Enter and /).
struct KeyStroke {
    WPARAM key = 0;
    DWORD scanCode = 0;
    bool extended = false;
    // A keypad digit key that Shift made its movement key under Num Lock (keypad 2 as VK_DOWN): the
    // keyboard lets Shift up just before the key's press and down again just after its release,
    // when Shift is still held then, so that the key reads as the movement key without Shift.
    bool liftsShift = false;
};

// Which of Shift, Ctrl and Alt the keyboard reports down when a key event happens. A modifier held
// in the program that the keyboard reports up was let go in another window; one the program does
// not hold that the keyboard reports down was pressed there, and counts as down from then on.
struct ModifierKeys {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Keyboard input the display got for a top-level window, queued as Windows queues it. A press
// is WM_KEYDOWN, then WM_CHAR for each character it typed; a release is WM_KEYUP. Their lParam
// holds the repeat count 1, the key's scan code, the extended-key flag and, for a release, the
// previous-state and transition flags. As the messages are taken off the queue they go to the
// window with the focus then (the window itself when the focus is not in it), so keys typed ahead
// go where the keys before them moved it, and they are finished against the key state then:
// with Alt down they are the system's (WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR) with the context
// flag, and a press of a key held down, which is the display repeating it, has the
// previous-state flag (key_state.h). The modifiers, when the display knows them, are those the
// keyboard reported down as the key event happened. Around a key that lifts Shift, the Shift
// messages the keyboard makes are queued too: WM_KEYUP of VK_SHIFT before its first press (none
// before a repeat), WM_KEYDOWN of VK_SHIFT after its release when Shift is still down.
BOOL postKeyPress(HWND window, const KeyStroke& key, std::u16string_view typed,
                  std::optional<ModifierKeys> modifiers = std::nullopt);
BOOL postKeyRelease(HWND window, const KeyStroke& key, std::optional<ModifierKeys> modifiers = std::nullopt);

// The display's top-level window became active, as WA_ACTIVE or, when a mouse button was down
// then, WA_CLICKACTIVE. Once the program has taken the input that came before, the window is
// activated as Windows activates it (window.h), and, when the display can tell the keys down on
// the keyboard then, those keys are down and every other key is up, without a key message: a key
// held as the window became active counts as down, and its next press is a repeat.
void postWindowActivated(HWND window, WORD how, std::optional<std::vector<KeyStroke>> keysDown);
// The display's top-level window lost the activation to a window the window system does not know:
// another program's, or, with programStaysActive, one of the program's own (a message box on the
// screen). Once the program has taken the input that came before, the window is deactivated and
// every key counts as released, though no WM_KEYUP comes for it.
void postWindowDeactivated(HWND window, bool programStaysActive);

// The display's top-level window was moved on the screen (by the window manager, for the user or
// another program) to the place given, the top-left corner of its frame. Once the program has taken
// the input that came before, the window is moved there as SetWindowPos moves it: it gets
// WM_WINDOWPOSCHANGED and WM_MOVE, and the display is told with PlacedOnScreen. A place it has
// already changes nothing.
void postWindowMoved(HWND window, POINT topLeft);
// The display's top-level window was minimized, or restored, on the screen. Once the program has
// taken the input that came before, the window is minimized or restored as ShowWindow does it, its
// rectangle kept: WS_MINIMIZE set or cleared, WM_WINDOWPOSCHANGED and WM_SIZE (SIZE_MINIMIZED or
// SIZE_RESTORED); minimized, the active window passes the activation on, restored it is activated.
void postWindowMinimized(HWND window, bool minimized);

// The mouse's buttons.
enum class MouseButton { Left, Right, Middle };

// What the display reports with a mouse event: the buttons held once the event has happened
// (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON) and, when it knows them, Shift and Ctrl as the keyboard
// reported them then. Without the keyboard's report, Shift and Ctrl are as the program knows them
// (GetKeyState).
struct MouseKeys {
    WPARAM buttons = 0;
    std::optional<ModifierKeys> modifiers;
};

// Mouse input the display got over a window, the point on the screen, queued as Windows queues
// it: to the window that has captured the mouse when one has, else to that window unless it is
// disabled (then to none: FALSE). A press goes to the client area or, where the window's hit test
// puts it, to a part of its frame (WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN or WM_NCMBUTTONDOWN with the
// point on the screen); moves and releases go to the client area. Client-area messages carry the
// point in the target's client coordinates and, in wParam, the buttons held once the event has
// happened (a press's own button always, a release's never) with MK_SHIFT and MK_CONTROL. Each
// event also tells the window system where the pointer is (mouse_tracking.h).
BOOL postMousePress(HWND window, bool doubleClick, POINT onScreen, MouseButton button = MouseButton::Left,
                    const MouseKeys& keys = {});
BOOL postMouseMove(HWND window, POINT onScreen, const MouseKeys& keys = {});
BOOL postMouseRelease(HWND window, POINT onScreen, MouseButton button = MouseButton::Left,
                      const MouseKeys& keys = {});
// The wheel turned with the pointer over a window: WM_MOUSEWHEEL to that window, the turn in the
// high word of wParam (WHEEL_DELTA a notch, away from the user positive), the buttons and keys in
// its low word, the point on the screen in lParam.
BOOL postMouseWheel(HWND window, POINT onScreen, short turn, const MouseKeys& keys = {});
// The pointer has left the window and the windows in it.
void postMouseLeave(HWND window);

// The size of the screen in pixels and its work area, the part of it where windows are placed (the
// screen less the desktop's panels: the whole screen when none is given); 1024 x 768, all of it work
// area, until a display says otherwise.
void setScreenSize(int width, int height, std::optional<RECT> workArea = std::nullopt);

} // namespace winsys
