// The "LISTBOX" class: a single-selection list of text lines.

#include "platform/windows/controls.h"

#include "platform/windows/dialog_data.h"
#include "platform/windows/text.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

#include <algorithm>

namespace winsys {

namespace {

struct ListBoxData : WindowData {
    std::vector<std::u16string> items;
    LRESULT selection = LB_ERR;
    LRESULT top = 0;
    LONG itemHeight = 16;
};

bool hasStyle(HWND list, DWORD style)
{
    return static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)) & style;
}

LRESULT count(const ListBoxData& data)
{
    return static_cast<LRESULT>(data.items.size());
}

LRESULT visibleRows(HWND list, const ListBoxData& data)
{
    RECT client;
    GetClientRect(list, &client);
    return std::max<LRESULT>(1, (client.bottom - client.top) / data.itemHeight);
}

// Scrolls as little as needed to show the selected line.
void showSelection(HWND list, ListBoxData& data)
{
    if (data.selection < 0)
        return;
    if (data.selection < data.top)
        data.top = data.selection;
    else if (data.selection >= data.top + visibleRows(list, data))
        data.top = data.selection - visibleRows(list, data) + 1;
}

void select(HWND list, ListBoxData& data, LRESULT index, bool byUser)
{
    if (data.selection == index)
        return;
    data.selection = index;
    showSelection(list, data);
    notifyDisplay(list, WindowChange::State);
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
    notifyDisplay(list, WindowChange::State);
    return index;
}

void click(HWND list, LPARAM point, bool twice)
{
    SetFocus(list);
    auto* data = windowData<ListBoxData>(list);
    if (!data)
        return;
    auto y = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(point)));
    LRESULT index = data->top + y / data->itemHeight;
    if (y < 0 || index >= count(*data))
        return;
    select(list, *data, index, true);
    if (twice && hasStyle(list, LBS_NOTIFY))
        notifyParent(list, LBN_DBLCLK);
}

void moveSelection(HWND list, ListBoxData& data, WPARAM key)
{
    if (data.items.empty())
        return;
    LRESULT last = count(data) - 1;
    LRESULT current = data.selection;
    LRESULT next = current;
    switch (key) {
    case VK_UP:
        next = current < 0 ? 0 : std::max<LRESULT>(0, current - 1);
        break;
    case VK_DOWN:
        next = current < 0 ? 0 : std::min(last, current + 1);
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = last;
        break;
    default:
        return;
    }
    select(list, data, next, true);
}

} // namespace

LRESULT listBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto data = std::make_unique<ListBoxData>();
        data->itemHeight = dialogBaseUnits(GetParent(list)).y;
        findWindow(list)->data = std::move(data);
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
        data->top = 0;
        notifyDisplay(list, WindowChange::State);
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
    case LB_GETITEMHEIGHT:
        return data->itemHeight;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        click(list, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_KEYDOWN:
        moveSelection(list, *data, wParam);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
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
