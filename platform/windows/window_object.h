#pragma once

// The window system's own record of a window, shared by the files that implement it.

#include "platform/windows/display.h"
#include "platform/windows/key_state.h"
#include "platform/windows/scroll_bar_state.h"
#include "platform/windows/user_types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace winsys {

// The width of a vertical scroll bar, and the height of its arrow buttons.
inline constexpr LONG scrollBarWidth = 17;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    // The built-in classes take wide text in their messages.
    bool wide = false;
};

// What a class keeps beside the common fields (button state, list items, dialog state...).
struct WindowData {
    virtual ~WindowData() = default;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    // Relative to the parent's client area; in screen coordinates for a top-level window.
    RECT rect{};
    HWND parent = nullptr;
    HWND owner = nullptr;
    // In creation order, which is the tab order of a dialog's controls.
    std::vector<HWND> children;
    int id = 0;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LONG userData = 0;
    // A dialog procedure's answer to the message in hand (DWLP_MSGRESULT).
    LONG messageResult = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // Used when the style has WS_VSCROLL.
    ScrollBarState verticalBar;
    bool destroying = false;
    std::unique_ptr<WindowData> data;
};

// The live window behind a handle, or null.
Window* findWindow(HWND handle);

// The data a class keeps, or null when the window has none of that type.
template <typename Data>
Data* windowData(HWND handle)
{
    Window* window = findWindow(handle);
    return window ? dynamic_cast<Data*>(window->data.get()) : nullptr;
}

// The non-client insets a style gives: frame, caption, menu bar, border, scroll bar.
RECT nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu);

// The client area in the window's own client coordinates (0, 0 at its top-left).
RECT clientRect(const Window& window);

// True when window is child or a descendant of parent.
bool isDescendant(HWND parent, HWND child);

// The top-level windows, in the order they were made.
std::vector<HWND> topLevelWindows();

// Lets the mouse go when the window, or a window in it, has captured it.
void releaseCaptureIn(HWND window);

// Queues keyboard input for a top-level window: it goes to the focus as it is when the message is
// taken off the queue, and is finished against the key state then (key_state.h).
BOOL postKeyboardInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const KeyReport& report);

// The loop of a message box on the screen, which has the keyboard and the mouse while it is up: takes
// the next message off the queue as GetMessageA does, without waiting (false when there is none),
// the screen's keyboard and mouse input being taken as the box's and going to no window; once the
// box is answered, only what is queued, no timer. And waits until the display has input or a timer
// is due (false when no input can come any more).
bool takeMessageBesideMessageBox(MSG* message, bool answered);
bool waitBesideMessageBox();

// Tells the display, if any, what changed.
void notifyDisplay(HWND window, WindowChange change);

// Sets the text and tells the display.
void setWindowText(HWND window, std::u16string text);

// Registers the classes the dialog manager and its controls use; idempotent.
void registerBuiltInClasses();

// Marks a registered class as taking wide text in its messages.
void markClassWide(const char* name, bool wide);

// Drops every window, class, queued message and GDI object: a fresh window system.
void resetWindows();
void resetMessageQueue();
void resetGdi();

} // namespace winsys
