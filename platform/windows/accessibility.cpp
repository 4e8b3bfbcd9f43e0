// The assistive client's side of the window system: its listener and its queued actions.

#include "platform/windows/accessibility.h"

#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/messages.h"
#include "platform/windows/window.h"

namespace winsys {

namespace {

// Returns a reference to the pointer, so that setAccessibilityListener can assign through it. It
// is null until a listener is installed.
AccessibilityListener*& installedListener()
{
    static AccessibilityListener* listener = nullptr;
    return listener;
}

BOOL postAsInput(HWND window, UINT message, WPARAM wParam)
{
    // The scope object has to outlive the PostMessageA call below, so that the message is posted
    // while the source is set to Input.
    MessageSourceScope input(MessageSource::Input);
    return PostMessageA(window, message, wParam, 0);
}

} // namespace

void setAccessibilityListener(AccessibilityListener* listener)
{
    installedListener() = listener;
}

void notifyAccessibility(HWND window, AccessibleChange change)
{
    // The window is checked first, so the listener is not called with a handle that no longer
    // names a window.
    if (AccessibilityListener* listener = installedListener(); listener && IsWindow(window))
        listener->accessibleChange(window, change);
}

BOOL postAccessibleClick(HWND button)
{
    return postAsInput(button, BM_CLICK, 0);
}

BOOL postAccessibleLineChoice(HWND list, int line)
{
    return postAsInput(list, LB_CHOOSELINE, static_cast<WPARAM>(line));
}

} // namespace winsys
