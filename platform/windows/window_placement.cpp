/*
 * Compares a wanted rectangle and minimized state with the stored ones, stores them, then tells
 * the display, the window's procedure and last the activation. The new placement is stored before
 * anyone is told, so a handler of WM_WINDOWPOSCHANGED already reads it from the window. The
 * screen's two entry points ignore child windows and handles with no live window, and fill in
 * whichever half of the placement did not change.
 */
#include "platform/windows/window_placement.h"

#include "platform/windows/activation.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace winsys {

namespace {

bool sameSize(const RECT& a, const RECT& b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

} // namespace

void placeWindow(HWND handle, const RECT& rect, bool minimized, UINT flags, PlacedBy by)
{
    Window* window = findWindow(handle);
    if (!window)
        return;
    bool wasMinimized = window->style & WS_MINIMIZE;
    if (rect.left == window->rect.left && rect.top == window->rect.top)
        flags |= SWP_NOMOVE;
    // A window minimized or restored changes the kind of its size, whose WM_SIZE says so.
    if (sameSize(rect, window->rect) && minimized == wasMinimized)
        flags |= SWP_NOSIZE;
    // A program's change that alters nothing still reaches the display and the window.
    if (by == PlacedBy::Screen && (flags & SWP_NOMOVE) && (flags & SWP_NOSIZE))
        return;
    window->rect = rect;
    window->style = minimized ? window->style | WS_MINIMIZE : window->style & ~WS_MINIMIZE;
    notifyDisplay(handle, by == PlacedBy::Program ? WindowChange::Geometry : WindowChange::PlacedOnScreen);
    WINDOWPOS position{handle, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags};
    SendMessageA(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    // The handler may have destroyed the window, so it is looked up again. rect is not read past
    // the message either: minimizeOnScreen passes the window's own rect.
    window = findWindow(handle);
    if (minimized == wasMinimized || !window)
        return;
    if (minimized)
        passActivationOn(handle);
    else if (!window->parent && IsWindowVisible(handle))
        activateWindow(handle, WA_ACTIVE);
}

void moveOnScreen(HWND handle, POINT topLeft)
{
    Window* window = findWindow(handle);
    if (!window || window->parent)
        return;
    const RECT& rect = window->rect;
    // Keeps the size: 10,20 to 110,70 moved to 0,0 becomes 0,0 to 100,50.
    RECT moved{topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left, topLeft.y + rect.bottom - rect.top};
    placeWindow(handle, moved, window->style & WS_MINIMIZE, SWP_NOZORDER, PlacedBy::Screen);
}

void minimizeOnScreen(HWND handle, bool minimized)
{
    Window* window = findWindow(handle);
    if (window && !window->parent)
        placeWindow(handle, window->rect, minimized, SWP_NOZORDER, PlacedBy::Screen);
}

} // namespace winsys
