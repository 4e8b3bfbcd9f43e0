/*
 * Stands in for the screen and the user, so that tests run without either. While a ScriptedDisplay
 * lives it is the display the window code asks for input, and each wait posts the held input and
 * then runs one queued step. Message boxes put themselves on a list the display owns, through
 * which a step can answer them. The free functions post keys and clicks, drain the message queue
 * and move the test clock.
 */
#include "tests/platform/windows/scripted_display.h"

#include "platform/windows/dialog.h"
#include "platform/windows/message_box.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/points.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"

namespace windows_test {

ScriptedDisplay::ScriptedDisplay()
{
    winsys::setDisplay(this);
}

ScriptedDisplay::~ScriptedDisplay()
{
    // Leaves no display set rather than restoring an earlier one, so the lifetimes of two displays
    // must not overlap.
    winsys::setDisplay(nullptr);
}

void ScriptedDisplay::then(std::function<void()> step)
{
    steps_.push_back(std::move(step));
}

void ScriptedDisplay::windowChanged(HWND window, winsys::WindowChange change)
{
    changes.emplace_back(window, change);
    if (change == winsys::WindowChange::Shown)
        shown.push_back(window);
}

void ScriptedDisplay::holdInput(std::function<void()> input)
{
    held_.push_back(std::move(input));
}

void ScriptedDisplay::deliverHeldInput()
{
    // The list is taken out before any of it runs, so input that holds more input adds to a fresh
    // list for the next poll or wait instead of changing the one being walked.
    std::vector<std::function<void()>> input = std::move(held_);
    held_.clear();
    for (const std::function<void()>& post : input)
        post();
}

void ScriptedDisplay::pollInput()
{
    deliverHeldInput();
}

bool ScriptedDisplay::waitForInput(std::optional<winsys::Milliseconds> timeout)
{
    waits.push_back(timeout);
    deliverHeldInput();
    // Held input has been posted by now even when no step is left and the wait reports false.
    if (steps_.empty())
        return false;
    // The step leaves the queue before it runs: if it causes another wait, that wait takes the
    // following step, and it may add steps of its own.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return true;
}

// A message box of the scripted display, up while it lives.
class ScriptedBox : public winsys::ShownMessageBox {
public:
    // Keeps a reference to the display's list, so the box must be destroyed before the display.
    ScriptedBox(std::vector<ScriptedBox*>& open, std::optional<int> answer) : open_(open), answer_(answer)
    {
        open_.push_back(this);
    }
    ~ScriptedBox() override { std::erase(open_, this); }
    ScriptedBox(const ScriptedBox&) = delete;
    ScriptedBox& operator=(const ScriptedBox&) = delete;

    std::optional<int> answer() const override { return answer_; }
    void answer(int id) { answer_ = id; }

private:
    std::vector<ScriptedBox*>& open_;
    std::optional<int> answer_;
};

std::unique_ptr<winsys::ShownMessageBox> ScriptedDisplay::openMessageBox(HWND, std::string_view text,
                                                                         std::string_view caption, UINT)
{
    boxes.push_back(std::string(caption) + "|" + std::string(text));
    // The flag is read as the box opens; changing it later does not affect boxes already up.
    return std::make_unique<ScriptedBox>(openBoxes_, keepBoxesOpen ? std::nullopt : std::optional(IDOK));
}

void ScriptedDisplay::answerBox(int id)
{
    // An answered box stays on the list until its owner destroys it, so a second call before then
    // changes the same box's answer.
    if (!openBoxes_.empty())
        openBoxes_.back()->answer(id);
}

void pressKey(WPARAM key)
{
    winsys::postKeyPress(GetActiveWindow(), {key}, u"");
    winsys::postKeyRelease(GetActiveWindow(), {key});
}

namespace {

void pressWith(WPARAM modifier, WPARAM key)
{
    winsys::postKeyPress(GetActiveWindow(), {modifier}, u"");
    pressKey(key);
    winsys::postKeyRelease(GetActiveWindow(), {modifier});
}

} // namespace

void pressShifted(WPARAM key)
{
    pressWith(VK_SHIFT, key);
}

void pressWithAlt(WPARAM key)
{
    pressWith(VK_MENU, key);
}

void click(HWND window, int x, int y)
{
    LPARAM point = winsys::pointParam({x, y});
    PostMessageA(window, WM_LBUTTONDOWN, 0, point);
    PostMessageA(window, WM_LBUTTONUP, 0, point);
}

} // namespace windows_test

namespace windows_test {

POINT clientPointOnScreen(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

void runQueued(HWND dialog)
{
    MSG message;
    // Runs until the queue is empty, including messages that handlers post meanwhile. A message
    // the dialog manager has handled must not be dispatched again.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (!dialog || !IsDialogMessageA(dialog, &message))
            DispatchMessageA(&message);
}

void passTime(int milliseconds, HWND dialog)
{
    // Single milliseconds let a timer that a handler sets start from the moment the handler ran,
    // which one large jump would blur. With 0 nothing runs, not even what is already queued.
    for (int elapsed = 0; elapsed < milliseconds; ++elapsed) {
        advanceClock(1);
        runQueued(dialog);
    }
}

} // namespace windows_test
