/*
 * Answers questions about a window's place, text, style and font by asking the window system
 * afresh on each call, so nothing here can go stale. Positions come as screen coordinates and are
 * shifted by the window's corner or by a client area's origin.
 */
#include "platform/view/window_geometry.h"

#include "platform/windows/dialog_data.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

#include <QApplication>

namespace view {

namespace {

QRect fromRect(const RECT& rect)
{
    // A RECT's right and bottom lie just outside it, so the differences are the full size: 10 to
    // 110 is 100 wide.
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

QRect placeInParent(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    // GetParent gives a popup's owner too, so only a WS_CHILD window is measured from its parent.
    HWND parent = (styleOf(window) & WS_CHILD) ? GetParent(window) : nullptr;
    POINT origin{0, 0};
    if (parent)
        ClientToScreen(parent, &origin);
    return fromRect(rect).translated(-origin.x, -origin.y);
}

QRect clientInWindow(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return QRect(origin.x - rect.left, origin.y - rect.top, client.right, client.bottom);
}

QRect screenRectInWindow(HWND window, const RECT& onScreen)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return fromRect(onScreen).translated(-rect.left, -rect.top);
}

QPoint windowPointOnScreen(HWND window, QPoint inWindow)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return inWindow + QPoint(rect.left, rect.top);
}

QString windowText(HWND window)
{
    // The extra unit holds the terminating null, which the returned length leaves out.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return QString::fromUtf16(text.data(), length);
}

QString listLine(HWND list, int line)
{
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    // LB_ERR, for a line the list lacks, is negative and must not become a buffer size.
    if (length < 0)
        return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
    return QString::fromUtf16(text.data(), length);
}

QRect listLineInWindow(HWND list, int line)
{
    QRect client = clientInWindow(list);
    auto top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    return QRect(client.left(), client.top() + (line - top) * height, client.width(), height);
}

std::string className(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD styleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

QFont dialogFont(HWND window)
{
    // A base height of 16 gives 14 pixels; below 8 the result stays at 6.
    QFont font = QApplication::font();
    // The base units' height is the font's pixel height plus two of leading.
    font.setPixelSize(std::max<LONG>(winsys::dialogBaseUnits(window).y - 2, 6));
    return font;
}

} // namespace view
