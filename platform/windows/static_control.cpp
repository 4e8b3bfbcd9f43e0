// The "STATIC" class: text, or a bitmap shown at its own size.

#include "platform/windows/controls.h"

#include "platform/windows/gdi.h"
#include "platform/windows/gdi_object.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace winsys {

namespace {

// Gives a static control its picture and keeps it in a StaticData that WM_CREATE attaches to the
// window and later messages fetch back. The picture comes from the template's resource at creation
// or from STM_SETIMAGE afterwards. Both ways run through setImage, which drops the old picture,
// records who owns the new one, fits the control to it and tells the display. Until the data is
// attached, a message gets the default processing.
struct StaticData : WindowData {
    HBITMAP image = nullptr;
    // The bitmap the control loaded from its template is the control's own.
    bool ownsImage = false;
};

DWORD styleOf(HWND control)
{
    return static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
}

bool showsBitmap(HWND control)
{
    return (styleOf(control) & SS_TYPEMASK) == SS_BITMAP;
}

// A bitmap control takes the size of its bitmap plus its border.
void fitToImage(HWND control, HBITMAP image)
{
    BITMAP bitmap;
    if (!GetObjectA(image, sizeof bitmap, &bitmap))
        return;
    RECT rect{0, 0, bitmap.bmWidth, bitmap.bmHeight};
    // The rectangle grows outward from the bitmap: 100 by 50 with WS_BORDER becomes {-1, -1, 101,
    // 51}, so the control is made 102 by 52.
    AdjustWindowRectEx(&rect, styleOf(control), FALSE, static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)));
    SetWindowPos(control, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
}

void releaseImage(StaticData& data)
{
    if (data.ownsImage)
        DeleteObject(data.image);
    data.image = nullptr;
    data.ownsImage = false;
}

HBITMAP setImage(HWND control, StaticData& data, HBITMAP image, bool owned)
{
    // Read before releaseImage clears the fields. A bitmap the control owns is deleted there, so
    // null is returned in place of a dead handle.
    HBITMAP previous = data.ownsImage ? nullptr : data.image;
    releaseImage(data);
    data.image = image;
    data.ownsImage = owned;
    if (image && !(styleOf(control) & SS_REALSIZECONTROL))
        fitToImage(control, image);
    notifyDisplay(control, WindowChange::State);
    return previous;
}

} // namespace

LRESULT staticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        // The data has to be in place before setImage below, which is handed a reference to it.
        findWindow(control)->data = std::make_unique<StaticData>();
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A bitmap control names its bitmap resource in place of a text.
        if (showsBitmap(control) && create->lpszName && IS_INTRESOURCE(create->lpszName))
            if (HBITMAP image = LoadBitmapA(create->hInstance, create->lpszName))
                setImage(control, *windowData<StaticData>(control), image, true);
        return 0;
    }
    auto* data = windowData<StaticData>(control);
    if (!data)
        return DefWindowProcA(control, message, wParam, lParam);
    switch (message) {
    case STM_SETIMAGE:
        if (wParam != IMAGE_BITMAP || !showsBitmap(control))
            return 0;
        return reinterpret_cast<LRESULT>(setImage(control, *data, reinterpret_cast<HBITMAP>(lParam), false));
    case STM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(data->image) : 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCDESTROY:
        // A bitmap given with STM_SETIMAGE is left alive here, since it was stored as not owned.
        releaseImage(*data);
        return 0;
    default:
        return DefWindowProcA(control, message, wParam, lParam);
    }
}

} // namespace winsys
