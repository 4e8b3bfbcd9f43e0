// The default push button of a dialog, as the focus moves among its controls.

#include "platform/windows/default_button.h"

#include "platform/windows/dialog.h"
#include "platform/windows/dialog_data.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/styles.h"
#include "platform/windows/window.h"

namespace winsys {

namespace {

bool isPushButton(LRESULT dialogCode)
{
    return dialogCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// The dialog a window is a control of, or null.
HWND dialogOf(HWND window)
{
    Window* control = findWindow(window);
    // Only the direct parent counts: a window nested deeper in a dialog is no control of it.
    return control && windowData<DialogData>(control->parent) ? control->parent : nullptr;
}

} // namespace

HWND focusedPushButton(HWND dialog)
{
    HWND focus = GetFocus();
    if (!focus || dialogOf(focus) != dialog)
        return nullptr;
    return isPushButton(SendMessageA(focus, WM_GETDLGCODE, 0, 0)) ? focus : nullptr;
}

WORD dialogDefaultId(HWND dialog)
{
    auto answer = static_cast<std::uintptr_t>(SendMessageA(dialog, DM_GETDEFID, 0, 0));
    // The low word is an id only when the high word carries DC_HASDEFID; any other answer counts
    // as no default.
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
}

void showDefaultButton(HWND dialog)
{
    HWND shown = focusedPushButton(dialog);
    if (!shown) {
        WORD id = dialogDefaultId(dialog);
        shown = id ? GetDlgItem(dialog, id) : nullptr;
    }
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
        // Each control's own dialog code decides whether it is touched: the shown button only if
        // it reports itself not default, another only if it reports itself default. Check boxes
        // and group boxes report neither flag and keep their style, and a repeated call changes
        // nothing.
        if (control == shown ? (code & DLGC_UNDEFPUSHBUTTON) : (code & DLGC_DEFPUSHBUTTON))
            SendMessageA(control, BM_SETSTYLE, control == shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void defaultButtonFollowsFocus(HWND window)
{
    HWND dialog = dialogOf(window);
    // The focus is asked for again because handling the focus change may already have moved it on.
    if (dialog && GetFocus() == window)
        showDefaultButton(dialog);
}

} // namespace winsys
