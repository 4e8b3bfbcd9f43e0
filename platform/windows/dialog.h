#pragma once

// Dialogs made from extended dialog templates, and the dialog manager's keyboard rules.

#include "platform/windows/messages.h"
#include "platform/windows/user_types.h"

// Dialogs come from extended dialog templates in the program's resources.
// Modal: returns the EndDialog result, or -1 when the dialog cannot be made or its loop gets
// no more input.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM initParam);
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageA(HWND dialog, MSG* message);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or previous) control with WS_TABSTOP that is visible and enabled, wrapping round the
// dialog's controls in template order.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) control of a control's group that is visible and enabled, wrapping at
// the group's ends; the control itself when there is no other. A group is the controls from one
// with WS_GROUP (or the first control) up to the next with WS_GROUP, in template order. Without
// a control the search starts from the dialog's last control forwards, from its first backwards.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The class of dialogs that name none in their template.
inline constexpr const char* dialogClassName = "#32770";

namespace winsys {
// What a dialog does with a message that its dialog procedure leaves alone: the part of
// DefDlgProcA after the dialog procedure (Cancel on WM_CLOSE, the default button, focus).
LRESULT defaultDialogProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Messages whose answer is what the dialog procedure returns, not its DWLP_MSGRESULT.
bool dialogProcedureAnswersDirectly(UINT message);
} // namespace winsys
