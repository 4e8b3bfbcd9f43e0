// The "BUTTON" class: push buttons, default push buttons, automatic check boxes, group boxes.

#include "platform/windows/controls.h"

#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace winsys {

namespace {

struct ButtonData : WindowData {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
};

DWORD kindOf(HWND button)
{
    return static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & BS_TYPEMASK;
}

bool isCheckBox(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

bool isPushButton(DWORD kind)
{
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

void setPushed(HWND button, ButtonData& data, bool pushed)
{
    if (data.pushed != pushed) {
        data.pushed = pushed;
        notifyDisplay(button, WindowChange::State);
    }
}

void setCheck(HWND button, ButtonData& data, WPARAM check)
{
    if (data.check != check) {
        data.check = check;
        notifyDisplay(button, WindowChange::State);
    }
}

// A click: an automatic check box turns over, then the parent hears BN_CLICKED.
void click(HWND button, ButtonData& data)
{
    if (kindOf(button) == BS_AUTOCHECKBOX)
        setCheck(button, data, data.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    notifyParent(button, BN_CLICKED);
}

bool inside(HWND button, LPARAM point)
{
    RECT client;
    GetClientRect(button, &client);
    int x = GET_X_LPARAM(point);
    int y = GET_Y_LPARAM(point);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

LRESULT dialogCode(DWORD kind)
{
    if (kind == BS_GROUPBOX)
        return DLGC_STATIC;
    if (kind == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (kind == BS_PUSHBUTTON)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

} // namespace

void notifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                     reinterpret_cast<LPARAM>(control));
}

LRESULT buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        findWindow(button)->data = std::make_unique<ButtonData>();
        return 0;
    }
    auto* data = windowData<ButtonData>(button);
    DWORD kind = kindOf(button);
    if (!data || kind == BS_GROUPBOX)
        return message == WM_GETDLGCODE ? dialogCode(kind) : DefWindowProcA(button, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return dialogCode(kind);
    case BM_GETCHECK:
        return isCheckBox(kind) ? static_cast<LRESULT>(data->check) : 0;
    case BM_SETCHECK:
        if (isCheckBox(kind))
            setCheck(button, *data, wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case BM_GETSTATE:
        return static_cast<LRESULT>(data->check) | (data->pushed ? BST_PUSHED : 0) |
               (GetFocus() == button ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(button, *data, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        if (isPushButton(kind)) {
            DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
            SetWindowLongA(button, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        }
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(button))
            click(button, *data);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(button);
        if (auto* still = windowData<ButtonData>(button))
            setPushed(button, *still, true);
        return 0;
    case WM_LBUTTONUP:
        if (data->pushed) {
            setPushed(button, *data, false);
            if (inside(button, lParam))
                click(button, *data);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            setPushed(button, *data, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && data->pushed) {
            setPushed(button, *data, false);
            click(button, *data);
        }
        return 0;
    case WM_KILLFOCUS:
        setPushed(button, *data, false);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(button, message, wParam, lParam);
}

} // namespace winsys
