#include "platform/mfc/afx_dialog.h"

#include "platform/mfc/afx_app.h"
#include "platform/windows/dialog.h"
#include "platform/windows/window.h"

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
        return dialog->OnInitDialog();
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
