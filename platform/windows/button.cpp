// The "BUTTON" class: push buttons, default push buttons, automatic check boxes, group boxes.

#include "platform/windows/controls.h"

#include "platform/windows/accessibility.h"
#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/mouse_tracking.h"
#include "platform/windows/points.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace winsys {

namespace {

// What holds a button pushed: the mouse pressed on it, or Space pressed while it had the focus.
// Only the same input lets it go with a click.
enum class PushedBy { Nothing, Mouse, Space };

struct ButtonData : WindowData {
    WPARAM check = BST_UNCHECKED;
    // Shown pushed: while the mouse holds it, only with the pointer on it.
    bool pushed = false;
    // Shown hot: the pointer is over the button, which is enabled.
    bool hot = false;
    PushedBy holder = PushedBy::Nothing;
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

// A part of the button's state that shows: the display hears when it changes. True when it did.
template <typename Value>
bool showState(HWND button, Value& part, Value value)
{
    if (part == value)
        return false;
    part = value;
    notifyDisplay(button, WindowChange::State);
    return true;
}

void setPushed(HWND button, ButtonData& data, bool pushed)
{
    if (showState(button, data.pushed, pushed))
        notifyAccessibility(button, AccessibleChange::Pressed);
}

void setCheck(HWND button, ButtonData& data, WPARAM check)
{
    if (showState(button, data.check, check))
        notifyAccessibility(button, AccessibleChange::Checked);
}

// Hot only while enabled. A button that turns hot asks to hear when the pointer leaves it.
void setHot(HWND button, ButtonData& data, bool hot)
{
    bool wasHot = data.hot;
    showState(button, data.hot, hot && IsWindowEnabled(button) != FALSE);
    if (data.hot && !wasHot) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, button, 0};
        TrackMouseEvent(&leave);
    }
}

// A click: an automatic check box turns over, then the parent hears BN_CLICKED.
void click(HWND button, ButtonData& data)
{
    if (kindOf(button) == BS_AUTOCHECKBOX)
        setCheck(button, data, data.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    notifyParent(button, BN_CLICKED);
}

// The button pushed and holding the mouse, until the input that pushed it lets go.
void hold(HWND button, PushedBy holder)
{
    auto* data = windowData<ButtonData>(button);
    if (!data)
        return;
    data->holder = holder;
    setPushed(button, *data, true);
    SetCapture(button);
}

// The button up again and the mouse free. True when it still exists.
bool letGo(HWND button, ButtonData& data)
{
    data.holder = PushedBy::Nothing;
    setPushed(button, data, false);
    if (GetCapture() == button)
        ReleaseCapture();
    return windowData<ButtonData>(button) != nullptr;
}

bool inside(HWND button, LPARAM point)
{
    RECT client;
    return GetClientRect(button, &client) && PtInRect(&client, pointOfParam(point));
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
               (GetFocus() == button ? BST_FOCUS : 0) | (data->hot ? BST_HOT : 0);
    case BM_SETSTATE:
        setPushed(button, *data, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        if (isPushButton(kind)) {
            DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
            SetWindowLongA(button, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
            if (kindOf(button) != kind)
                notifyAccessibility(button, AccessibleChange::DefaultButton);
        }
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(button))
            click(button, *data);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(button);
        hold(button, PushedBy::Mouse);
        return 0;
    case WM_MOUSEMOVE:
        if (data->holder == PushedBy::Mouse)
            setPushed(button, *data, inside(button, lParam));
        setHot(button, *data, inside(button, lParam));
        return 0;
    case WM_MOUSELEAVE:
        setHot(button, *data, false);
        return 0;
    case WM_ENABLE:
        if (!wParam)
            setHot(button, *data, false);
        return 0;
    case WM_LBUTTONUP:
        if (data->holder == PushedBy::Mouse && letGo(button, *data) && inside(button, lParam))
            click(button, *data);
        return 0;
    case WM_KEYDOWN:
        // The key's repeats find the button held already, and do nothing more.
        if (wParam == VK_SPACE) {
            if (data->holder == PushedBy::Nothing)
                hold(button, PushedBy::Space);
            return 0;
        }
        break;
    case WM_KEYUP:
        // A release whose press the button never saw (a key held as it got the focus) is none of its.
        if (wParam == VK_SPACE && data->holder == PushedBy::Space && letGo(button, *data))
            click(button, *data);
        return 0;
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
        // The focus or the mouse gone elsewhere: the button comes up without a click.
        if (data->holder != PushedBy::Nothing)
            letGo(button, *data);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(button, message, wParam, lParam);
}

} // namespace winsys
