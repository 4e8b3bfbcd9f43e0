// The dialog manager's keyboard: Tab moves between tab stops, the direction keys within the
// focused control's group, Enter presses the default button, Escape is Cancel, Alt with a
// character is a control's mnemonic; other input goes to the control it is for.

#include "platform/windows/dialog.h"

#include "platform/windows/default_button.h"
#include "platform/windows/dialog_navigation.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/text.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"

namespace {

void pressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Enter: a push button with the focus is pressed, else the dialog's default button, else OK.
void pressDefault(HWND dialog)
{
    HWND focused = winsys::focusedPushButton(dialog);
    WORD id = focused ? static_cast<WORD>(GetDlgCtrlID(focused)) : winsys::dialogDefaultId(dialog);
    pressButton(dialog, id ? id : IDOK);
}

void moveFocus(HWND dialog, bool backwards)
{
    HWND focus = GetFocus();
    HWND next = GetNextDlgTabItem(dialog, winsys::isDescendant(dialog, focus) ? focus : nullptr, backwards);
    if (next)
        SetFocus(next);
}

// Up and Left go to the previous control of the focused control's group, Down and Right to the
// next one.
void moveFocusInGroup(HWND dialog, WPARAM key)
{
    bool backwards = key == VK_UP || key == VK_LEFT;
    if (HWND next = winsys::nextGroupItemTakingFocus(dialog, GetFocus(), backwards))
        SetFocus(next);
}

// The character that a control's text marks with '&' as its mnemonic, or 0.
char16_t mnemonicOf(HWND control)
{
    int length = GetWindowTextLengthW(control);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return winsys::shownText(text).mnemonic;
}

// Alt with a character: the control whose mnemonic it is acts. A button is clicked, a label or a
// group box gives the focus to the control after it, another control takes the focus. When no
// control has that mnemonic nothing happens.
void pressMnemonic(HWND dialog, char16_t typed)
{
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        char16_t mnemonic = mnemonicOf(control);
        if (!mnemonic || winsys::foldCase(mnemonic) != winsys::foldCase(typed) || !IsWindowVisible(control) ||
            !IsWindowEnabled(control))
            continue;
        LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            if (HWND next = GetNextDlgTabItem(dialog, control, FALSE))
                SetFocus(next);
            return;
        }
        SetFocus(control);
        if (code & DLGC_BUTTON)
            SendMessageA(control, BM_CLICK, 0, 0);
        return;
    }
}

} // namespace

BOOL IsDialogMessageA(HWND dialog, MSG* message)
{
    if (!IsWindow(dialog) || !message || (message->hwnd != dialog && !winsys::isDescendant(dialog, message->hwnd)))
        return FALSE;
    if (message->message == WM_SYSCHAR) {
        winsys::MessageSourceScope dialogManager(winsys::MessageSource::DialogManager);
        pressMnemonic(dialog, static_cast<char16_t>(message->wParam));
        return TRUE;
    }
    if (message->message == WM_KEYDOWN) {
        winsys::MessageSourceScope dialogManager(winsys::MessageSource::DialogManager);
        LRESULT wants = SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
        if (!(wants & DLGC_WANTALLKEYS)) {
            switch (message->wParam) {
            case VK_TAB:
                if (wants & DLGC_WANTTAB)
                    break;
                moveFocus(dialog, GetKeyState(static_cast<int>(VK_SHIFT)) < 0);
                return TRUE;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                if (wants & DLGC_WANTARROWS)
                    break;
                moveFocusInGroup(dialog, message->wParam);
                return TRUE;
            case VK_RETURN:
                pressDefault(dialog);
                return TRUE;
            case VK_ESCAPE:
                pressButton(dialog, IDCANCEL);
                return TRUE;
            default:
                break;
            }
        }
    }
    DispatchMessageA(message);
    return TRUE;
}
