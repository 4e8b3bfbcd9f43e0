// The "LISTBOX" class: a single-selection list of text lines that scrolls. The top index is
// the first line shown; the caret is the line with the focus, which follows the selection.
// A list made with a scroll bar (WS_VSCROLL) has it mirror the top index: its range is the
// lines, its page the lines that fit whole. While every line fits the bar is hidden and the lines
// take its width, or with LBS_DISABLENOSCROLL it stays, disabled.

#include "platform/windows/controls.h"

#include "platform/windows/accessibility.h"
#include "platform/windows/dialog_data.h"
#include "platform/windows/points.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/text.h"
#include "platform/windows/timers.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <algorithm>
#include <optional>

namespace winsys {

namespace {

// Lines scrolled by one notch of the mouse wheel.
constexpr int wheelLines = 3;

// A drag past the list's top or bottom scrolls a line every 50 ms, on the window system's own
// timer (WM_SYSTIMER).
constexpr UINT dragScrollInterval = 50;
constexpr UINT_PTR dragScrollTimerId = 0xFFFD;

struct ListBoxData : WindowData {
    std::vector<std::u16string> items;
    LRESULT selection = LB_ERR;
    LRESULT caret = 0;
    LRESULT top = 0;
    LONG itemHeight = 16;
    // Made with WS_VSCROLL: the style alone does not say, since it comes and goes with the bar.
    bool hasScrollBar = false;
    // Wheel turns of less than a line, kept for the next turn.
    int wheelRemainder = 0;
    // While a press on the list holds the mouse: the selection before it, and where the
    // pointer is, in client coordinates.
    bool tracking = false;
    LRESULT selectionAtPress = LB_ERR;
    POINT pointer{};
    // The pointer past an edge: the list scrolls at the repeat pace.
    bool scrolling = false;
};

bool hasStyle(HWND list, DWORD style)
{
    return static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)) & style;
}

LRESULT count(const ListBoxData& data)
{
    return static_cast<LRESULT>(data.items.size());
}

// The lines that fit whole; a partial line may show below them.
LRESULT visibleRows(HWND list, const ListBoxData& data)
{
    RECT client;
    GetClientRect(list, &client);
    return std::max<LRESULT>(1, (client.bottom - client.top) / data.itemHeight);
}

// The greatest top index: the one that shows the last line at the bottom.
LRESULT lastTop(HWND list, const ListBoxData& data)
{
    return std::max<LRESULT>(0, count(data) - visibleRows(list, data));
}

void updateScrollBar(HWND list, const ListBoxData& data)
{
    if (!data.hasScrollBar)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (hasStyle(list, LBS_DISABLENOSCROLL))
        info.fMask |= SIF_DISABLENOSCROLL;
    info.nMax = static_cast<int>(std::max<LRESULT>(0, count(data) - 1));
    info.nPage = static_cast<UINT>(visibleRows(list, data));
    info.nPos = static_cast<int>(data.top);
    SetScrollInfo(list, SB_VERT, &info, TRUE);
}

void setTop(HWND list, ListBoxData& data, LRESULT top)
{
    top = std::clamp<LRESULT>(top, 0, lastTop(list, data));
    if (top == data.top)
        return;
    data.top = top;
    updateScrollBar(list, data);
    notifyDisplay(list, WindowChange::State);
}

// After the lines or the list's height changed: the top index within the lines, where it shows as
// many as fit, the bar following, and the display told.
void settle(HWND list, ListBoxData& data)
{
    data.top = std::clamp<LRESULT>(data.top, 0, lastTop(list, data));
    updateScrollBar(list, data);
    notifyDisplay(list, WindowChange::State);
}

// Scrolls as little as needed to show the selected line.
void showSelection(HWND list, ListBoxData& data)
{
    if (data.selection < 0)
        return;
    if (data.selection < data.top)
        setTop(list, data, data.selection);
    else if (data.selection >= data.top + visibleRows(list, data))
        setTop(list, data, data.selection - visibleRows(list, data) + 1);
}

// Selects a line and scrolls it into view, also when it is selected already (the wheel may have
// scrolled it away); the display and the parent hear of a new selection only.
void select(HWND list, ListBoxData& data, LRESULT index, bool byUser)
{
    if (index >= 0)
        data.caret = index;
    const bool changed = data.selection != index;
    data.selection = index;
    showSelection(list, data);
    if (!changed)
        return;
    notifyDisplay(list, WindowChange::State);
    notifyAccessibility(list, AccessibleChange::Selection);
    if (byUser && hasStyle(list, LBS_NOTIFY))
        notifyParent(list, LBN_SELCHANGE);
}

LRESULT addString(HWND list, ListBoxData& data, const char16_t* text)
{
    std::u16string line = text ? text : u"";
    auto at = data.items.end();
    if (hasStyle(list, LBS_SORT))
        at = std::upper_bound(data.items.begin(), data.items.end(), line);
    LRESULT index = at - data.items.begin();
    data.items.insert(at, std::move(line));
    if (data.selection >= index)
        ++data.selection;
    settle(list, data);
    return index;
}

// Where the pointer is against the lines shown: above them, on them or below them.
enum class Against { Above, On, Below };

Against pointerAgainstLines(HWND list, const ListBoxData& data)
{
    RECT client;
    GetClientRect(list, &client);
    if (data.pointer.y < 0)
        return Against::Above;
    return data.pointer.y >= client.bottom ? Against::Below : Against::On;
}

// The line under the pointer, or none below the last line.
std::optional<LRESULT> lineUnderPointer(const ListBoxData& data)
{
    LRESULT index = data.top + data.pointer.y / data.itemHeight;
    return data.pointer.y >= 0 && index < count(data) ? std::optional(index) : std::nullopt;
}

// The pointer above or below the list while the mouse holds it: one line further that way, and
// the line at that edge selected.
void scrollTowardsPointer(HWND list, ListBoxData& data, Against where)
{
    if (data.items.empty())
        return;
    if (where == Against::Above) {
        setTop(list, data, data.top - 1);
        select(list, data, data.top, false);
    } else {
        setTop(list, data, data.top + 1);
        select(list, data, std::min(data.top + visibleRows(list, data), count(data)) - 1, false);
    }
}

void stopScrolling(HWND list, ListBoxData& data)
{
    data.scrolling = false;
    killSystemTimer(list, dragScrollTimerId);
}

// Follows the pointer while the mouse holds the list: on the lines, the line under it is
// selected; past an edge, the list scrolls at once and then at the repeat pace.
void follow(HWND list, ListBoxData& data)
{
    Against where = pointerAgainstLines(list, data);
    if (where == Against::On) {
        stopScrolling(list, data);
        if (std::optional<LRESULT> line = lineUnderPointer(data))
            select(list, data, *line, false);
        return;
    }
    if (data.scrolling)
        return;
    data.scrolling = true;
    scrollTowardsPointer(list, data, where);
    setSystemTimer(list, dragScrollTimerId, dragScrollInterval);
}

void repeatScroll(HWND list, ListBoxData& data)
{
    Against where = pointerAgainstLines(list, data);
    if (!data.tracking || where == Against::On)
        stopScrolling(list, data);
    else
        scrollTowardsPointer(list, data, where);
}

// A press on the list takes the mouse and selects the line under the pointer; the parent hears
// of a new selection when the mouse lets go.
void press(HWND list, LPARAM point, bool twice)
{
    SetFocus(list);
    auto* data = windowData<ListBoxData>(list);
    if (!data)
        return;
    data->tracking = true;
    data->selectionAtPress = data->selection;
    data->pointer = pointOfParam(point);
    SetCapture(list);
    if (std::optional<LRESULT> line = lineUnderPointer(*data)) {
        select(list, *data, *line, false);
        if (twice && hasStyle(list, LBS_NOTIFY))
            notifyParent(list, LBN_DBLCLK);
    }
}

void endTracking(HWND list, ListBoxData& data)
{
    data.tracking = false;
    stopScrolling(list, data);
    bool changed = data.selection != data.selectionAtPress;
    if (GetCapture() == list)
        ReleaseCapture();
    if (changed && IsWindow(list) && hasStyle(list, LBS_NOTIFY))
        notifyParent(list, LBN_SELCHANGE);
}

bool isMovementKey(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_PRIOR || key == VK_NEXT ||
           key == VK_HOME || key == VK_END;
}

// The line a movement key selects: without a selection, the first line or, for End, the last.
// In a list of one column Left and Right go a line up and down, as Up and Down do. Page Down
// goes to the last whole line shown, or when the selection is there already, a page further;
// Page Up likewise upwards.
LRESULT lineForKey(HWND list, const ListBoxData& data, WPARAM key)
{
    LRESULT last = count(data) - 1;
    LRESULT current = data.selection;
    LRESULT page = visibleRows(list, data) - 1;
    if (key == VK_END)
        return last;
    if (key == VK_HOME || current < 0)
        return 0;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        return std::max<LRESULT>(0, current - 1);
    case VK_DOWN:
    case VK_RIGHT:
        return std::min(last, current + 1);
    case VK_PRIOR:
        return std::max<LRESULT>(0, current > data.top ? data.top : current - page);
    default: {
        LRESULT bottom = data.top + page;
        return std::min(last, current < bottom ? bottom : current + page);
    }
    }
}

void moveSelection(HWND list, ListBoxData& data, WPARAM key)
{
    if (!data.items.empty() && isMovementKey(key))
        select(list, data, lineForKey(list, data, key), true);
}

// A typed character selects the next line after the caret that begins with it, wrapping
// round; letters match in either case.
void selectByCharacter(HWND list, ListBoxData& data, char16_t typed)
{
    LRESULT lines = count(data);
    LRESULT from = data.selection < 0 ? lines - 1 : data.caret;
    for (LRESULT step = 1; step <= lines; ++step) {
        LRESULT index = (from + step) % lines;
        const std::u16string& line = data.items[static_cast<std::size_t>(index)];
        if (!line.empty() && foldCase(line.front()) == foldCase(typed)) {
            select(list, data, index, true);
            return;
        }
    }
}

void scroll(HWND list, ListBoxData& data, WPARAM request)
{
    LRESULT page = visibleRows(list, data);
    switch (LOWORD(request)) {
    case SB_LINEUP:
        setTop(list, data, data.top - 1);
        break;
    case SB_LINEDOWN:
        setTop(list, data, data.top + 1);
        break;
    case SB_PAGEUP:
        setTop(list, data, data.top - page);
        break;
    case SB_PAGEDOWN:
        setTop(list, data, data.top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        setTop(list, data, HIWORD(request));
        break;
    case SB_TOP:
        setTop(list, data, 0);
        break;
    case SB_BOTTOM:
        setTop(list, data, lastTop(list, data));
        break;
    default:
        break;
    }
}

// Turns away from the user scroll up; what is left of a line waits for the next turn.
void turnWheel(HWND list, ListBoxData& data, short delta)
{
    constexpr int turnPerLine = WHEEL_DELTA / wheelLines;
    data.wheelRemainder += delta;
    int lines = data.wheelRemainder / turnPerLine;
    data.wheelRemainder -= lines * turnPerLine;
    setTop(list, data, data.top - lines);
}

} // namespace

LRESULT listBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto data = std::make_unique<ListBoxData>();
        data->itemHeight = dialogBaseUnits(GetParent(list)).y;
        data->hasScrollBar = hasStyle(list, WS_VSCROLL);
        findWindow(list)->data = std::move(data);
        updateScrollBar(list, *windowData<ListBoxData>(list));
        return 0;
    }
    auto* data = windowData<ListBoxData>(list);
    if (!data)
        return DefWindowProcA(list, message, wParam, lParam);
    auto index = static_cast<LRESULT>(wParam);
    bool valid = index >= 0 && index < count(*data);
    switch (message) {
    case LB_ADDSTRING:
        return addString(list, *data, reinterpret_cast<const char16_t*>(lParam));
    case LB_RESETCONTENT:
        data->items.clear();
        data->selection = LB_ERR;
        data->caret = 0;
        data->top = 0;
        settle(list, *data);
        return 0;
    case LB_SETCURSEL:
        // -1 clears the selection; the answer is LB_ERR then too, as for a line that is not there.
        if (index == -1)
            select(list, *data, LB_ERR, false);
        else if (valid)
            select(list, *data, index, false);
        return valid ? index : LB_ERR;
    case LB_GETCURSEL:
        return data->selection;
    case LB_CHOOSELINE:
        if (valid && IsWindowEnabled(list))
            select(list, *data, index, true);
        return 0;
    case LB_GETCOUNT:
        return count(*data);
    case LB_GETTEXTLEN:
        return valid ? static_cast<LRESULT>(data->items[static_cast<std::size_t>(index)].size()) : LB_ERR;
    case LB_GETTEXT: {
        if (!valid || !lParam)
            return LB_ERR;
        const std::u16string& line = data->items[static_cast<std::size_t>(index)];
        return copyText<char16_t>(line, reinterpret_cast<char16_t*>(lParam), static_cast<int>(line.size() + 1));
    }
    case LB_GETTOPINDEX:
        return data->top;
    case LB_SETTOPINDEX:
        if (!valid)
            return LB_ERR;
        setTop(list, *data, index);
        return 0;
    case LB_GETCARETINDEX:
        return data->caret;
    case LB_GETITEMHEIGHT:
        return data->itemHeight;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        press(list, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (!data->tracking)
            break;
        data->pointer = pointOfParam(lParam);
        follow(list, *data);
        return 0;
    case WM_SYSTIMER:
        if (wParam != dragScrollTimerId)
            break;
        repeatScroll(list, *data);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (!data->tracking)
            break;
        endTracking(list, *data);
        return 0;
    case WM_KEYDOWN:
        moveSelection(list, *data, wParam);
        break;
    case WM_CHAR:
        if (!data->items.empty())
            selectByCharacter(list, *data, static_cast<char16_t>(wParam));
        return 0;
    case WM_VSCROLL:
        scroll(list, *data, wParam);
        return 0;
    case WM_SIZE:
        settle(list, *data);
        return 0;
    case WM_MOUSEWHEEL:
        turnWheel(list, *data, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_KILLFOCUS:
        // The focus gone elsewhere ends a drag: the mouse is let go.
        if (data->tracking)
            endTracking(list, *data);
        [[fallthrough]];
    case WM_SETFOCUS:
        if (!IsWindow(list))
            return 0;
        notifyDisplay(list, WindowChange::State);
        if (hasStyle(list, LBS_NOTIFY))
            notifyParent(list, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(list, message, wParam, lParam);
}

} // namespace winsys
