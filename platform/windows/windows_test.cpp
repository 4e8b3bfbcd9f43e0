#include "platform/windows/windows_test.h"

#include "platform/windows/window_object.h"

namespace windows_test {

void reset()
{
    winsys::resetWindows();
    winsys::resetMessageQueue();
    winsys::resetGdi();
    answerMessageBoxes(nullptr);
}

} // namespace windows_test
