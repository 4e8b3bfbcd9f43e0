#include "platform/mfc/afx_dialog.h"

#include "platform/mfc/afx_app.h"
#include "platform/windows/dialog.h"
#include "platform/windows/gdi.h"
#include "platform/windows/window.h"

#include <algorithm>

namespace {

// Centres a top-level dialog over its owner, or over the work area when it has none or that one
// is hidden or minimized, and keeps it on the work area.
void centreDialog(HWND dialog)
{
    RECT workArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT over = workArea;
    HWND owner = GetParent(dialog);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &over);
    RECT rect;
    GetWindowRect(dialog, &rect);
    LONG width = rect.right - rect.left;
    LONG height = rect.bottom - rect.top;
    // The top-left corner wins over the bottom-right on a work area too small for the dialog.
    LONG left = std::max(std::min(over.left + (over.right - over.left - width) / 2, workArea.right - width),
                         workArea.left);
    LONG top = std::max(std::min(over.top + (over.bottom - over.top - height) / 2, workArea.bottom - height),
                        workArea.top);
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

bool samePlace(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

void DDX_Control(CDataExchange* exchange, int id, CWnd& control)
{
    if (!exchange->m_bSaveAndValidate && !control.m_hWnd)
        control.Attach(GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), templateId_(templateId), parent_(parent) {}

INT_PTR CDialog::DoModal()
{
    HWND owner = parent_ ? parent_->m_hWnd : nullptr;
    INT_PTR result = DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(templateId_)), owner,
                                     dialogProc, reinterpret_cast<LPARAM>(this));
    Detach();
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Commands the dialog does not handle go on to the application.
BOOL CDialog::OnCmdMsg(UINT id, int code)
{
    if (CWnd::OnCmdMsg(id, code))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return winsys::defaultDialogProcessing(m_hWnd, message, wParam, lParam);
}

// Every message of the dialog goes through its object once WM_INITDIALOG has bound it.
INT_PTR CDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        dialog->Attach(window);
        RECT asMade;
        GetWindowRect(window, &asMade);
        BOOL result = dialog->OnInitDialog();
        // A dialog that its initialisation left where its template put it is centred, before it is shown.
        RECT initialised;
        if (GetWindowRect(window, &initialised) && samePlace(asMade, initialised) &&
            !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
            centreDialog(window);
        return result;
    }
    CWnd* object = FromHandlePermanent(window);
    if (!object)
        return FALSE;
    LRESULT result = object->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        object->Detach();
        CWnd::detachDestroyed();
    }
    if (winsys::dialogProcedureAnswersDirectly(message))
        return result;
    if (IsWindow(window))
        SetWindowLongA(window, DWLP_MSGRESULT, static_cast<LONG>(result));
    return TRUE;
}
