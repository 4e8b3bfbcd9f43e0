#pragma once

// A display for tests: each wait for input runs the next scripted step, which posts or sends
// what a user would have caused. Input can also wait in the display, as the user's input waits
// in the screen's until the program asks for it: it is posted at the next poll or wait. The
// display records what was shown, the message boxes asked for, and the waits. A message box is
// answered with OK as it opens, or, while boxes are kept open, when a step answers it.

#include "platform/windows/display.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace windows_test {

class ScriptedBox;

class ScriptedDisplay : public winsys::Display {
public:
    ScriptedDisplay();
    ~ScriptedDisplay() override;

    // Steps run one per wait, in order; the wait after the last one reports no more input.
    void then(std::function<void()> step);
    // Input the display holds from now on, posted by the next poll or wait, before its step.
    void holdInput(std::function<void()> input);

    void windowChanged(HWND window, winsys::WindowChange change) override;
    bool waitForInput(std::optional<winsys::Milliseconds> timeout) override;
    void pollInput() override;
    std::unique_ptr<winsys::ShownMessageBox> openMessageBox(HWND owner, std::string_view text,
                                                            std::string_view caption, UINT type) override;
    // Answers the message box opened last of those still up.
    void answerBox(int id);

    // Message boxes stay up until a step answers them.
    bool keepBoxesOpen = false;
    std::vector<HWND> shown;
    // Every change the model told of, in order.
    std::vector<std::pair<HWND, winsys::WindowChange>> changes;
    std::vector<std::string> boxes;
    // How long each wait was asked to last at most: none when no timer was set.
    std::vector<std::optional<winsys::Milliseconds>> waits;

private:
    void deliverHeldInput();

    std::deque<std::function<void()>> steps_;
    std::vector<std::function<void()>> held_;
    std::vector<ScriptedBox*> openBoxes_;
};

// A key pressed and let go on the keyboard, as the screen posts it to the active window (and so to
// the window with the focus).
void pressKey(WPARAM key);
// The same with Shift held down around it.
void pressShifted(WPARAM key);
// The same with Alt held down around it.
void pressWithAlt(WPARAM key);
// Posts a left click at a point of a window's client area.
void click(HWND window, int x = 2, int y = 2);

// A point of a window's client area, on the screen.
POINT clientPointOnScreen(HWND window, int x, int y);

// Runs what is queued, as a loop would: through the dialog manager of the dialog given, else
// straight to the windows.
void runQueued(HWND dialog = nullptr);
// Moves the stopped clock on a millisecond at a time, running what is queued after each step.
void passTime(int milliseconds, HWND dialog = nullptr);

} // namespace windows_test
