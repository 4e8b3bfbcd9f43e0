/*
 * Shows the options dialog once, modally, from InitInstance; the settings it edits were already
 * loaded when the application object was constructed.
 */
#include "options/options_app.h"

#include "options/options_dialog.h"
#include "options/settings_file.h"
#include "options/settings_path.h"
#include "platform/windows/common_controls.h"

#include <new>

BEGIN_MESSAGE_MAP(ZorvanOptionsApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

ZorvanOptionsApp::ZorvanOptionsApp() : settingsFile(new (std::nothrow) SettingsFile(chooseSettingsPath().c_str())) {}

ZorvanOptionsApp::~ZorvanOptionsApp() = default;

BOOL ZorvanOptionsApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(u"Local AppWizard-Generated Applications");

    ZorvanOptionsDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // FALSE makes MFC end the program instead of starting a message loop, since the dialog has
    // already closed.
    return FALSE;
}
