/*
 * Returns the window system to its starting state through its parts' own resets, and forwards
 * clock steps to it.
 */
#include "platform/windows/windows_test.h"

#include "platform/windows/clock.h"
#include "platform/windows/mouse_tracking.h"
#include "platform/windows/window_object.h"

namespace windows_test {

void reset()
{
    winsys::resetWindows();
    winsys::resetMessageQueue();
    winsys::resetMouseTracking();
    winsys::resetGdi();
    winsys::runClock();
    // The null pointer makes an empty std::function.
    answerMessageBoxes(nullptr);
}

void advanceClock(DWORD milliseconds)
{
    winsys::advanceClock(milliseconds);
}

} // namespace windows_test
