// The order of a dialog's controls: the tab stops and the groups, in template order.

#include "platform/windows/dialog_navigation.h"

#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/styles.h"
#include "platform/windows/window_object.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace winsys {

namespace {

DWORD styleOf(HWND control)
{
    Window* window = findWindow(control);
    return window ? window->style : 0;
}

bool visibleAndEnabled(HWND control)
{
    DWORD style = styleOf(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool isTabStop(HWND control)
{
    return (styleOf(control) & WS_TABSTOP) && visibleAndEnabled(control);
}

bool takesFocus(HWND control)
{
    return visibleAndEnabled(control) && !(SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
}

// A run of a dialog's controls, [first, last) in template order, walked as a ring.
struct Ring {
    std::size_t first;
    std::size_t last;
};

// The first control that accepts, one step after another round the ring from the one at `from`,
// which comes last; null when none does. The controls are a copy of the dialog's, which a control
// asked whether it accepts may change.
template <typename Accepts>
HWND walkRing(const std::vector<HWND>& controls, Ring ring, std::size_t from, bool backwards, Accepts accepts)
{
    std::size_t count = ring.last - ring.first;
    std::size_t offset = from - ring.first;
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t next = backwards ? (offset + count - step) % count : (offset + step) % count;
        HWND control = controls[ring.first + next];
        if (accepts(control))
            return control;
    }
    return nullptr;
}

// The group of the control at `at`: from the control with WS_GROUP at or before it (the first
// control when there is none) up to the next control with WS_GROUP.
Ring groupAround(const std::vector<HWND>& controls, std::size_t at)
{
    std::size_t first = at;
    while (first > 0 && !(styleOf(controls[first]) & WS_GROUP))
        --first;
    std::size_t last = at + 1;
    while (last < controls.size() && !(styleOf(controls[last]) & WS_GROUP))
        ++last;
    return {first, last};
}

std::optional<std::size_t> indexOf(const std::vector<HWND>& controls, HWND control)
{
    auto found = std::find(controls.begin(), controls.end(), control);
    if (found == controls.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - controls.begin());
}

// The next control of the group a control is in that accepts, wrapping round the group; the
// control itself when no other does. A null control starts from the dialog's last control
// forwards, from its first backwards. Null when the control is none of the dialog's.
template <typename Accepts>
HWND nextInGroup(HWND dialog, HWND control, bool backwards, Accepts accepts)
{
    Window* window = findWindow(dialog);
    if (!window || window->children.empty())
        return nullptr;
    std::vector<HWND> controls = window->children;
    std::optional<std::size_t> at = control ? indexOf(controls, control) : (backwards ? 0 : controls.size() - 1);
    if (!at)
        return nullptr;
    HWND found = walkRing(controls, groupAround(controls, *at), *at, backwards, accepts);
    return found ? found : controls[*at];
}

} // namespace

HWND nextGroupItemTakingFocus(HWND dialog, HWND control, bool backwards)
{
    return control ? nextInGroup(dialog, control, backwards, takesFocus) : nullptr;
}

} // namespace winsys

using namespace winsys;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    Window* window = findWindow(dialog);
    if (!window || window->children.empty())
        return nullptr;
    std::vector<HWND> controls = window->children;
    // Without a control of the dialog the walk starts from the last one forwards, so that the
    // first tab stop comes first, and from the first one backwards.
    std::size_t from = indexOf(controls, control).value_or(previous ? 0 : controls.size() - 1);
    return walkRing(controls, Ring{0, controls.size()}, from, previous, isTabStop);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    return nextInGroup(dialog, control, previous, visibleAndEnabled);
}
