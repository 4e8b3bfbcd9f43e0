/*
 * Registers the application object and drives the program through it. The constructor stores the
 * object, so it must exist before AfxWinMain fetches it, initialises it and runs the message loop.
 * ExitInstance supplies the exit code once the loop ends.
 */
#include "platform/mfc/afx_app.h"

#include "platform/windows/gdi.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/resources.h"

namespace {

CWinApp*& currentApp()
{
    static CWinApp* app = nullptr;
    return app;
}

} // namespace

int CWinThread::Run()
{
    MSG message;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; either ends the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return ExitInstance();
}

int CWinThread::ExitInstance()
{
    return 0;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const WCHAR*) : m_hInstance(GetModuleHandleA(nullptr))
{
    currentApp() = this;
}

CWinApp::~CWinApp()
{
    // An object that is no longer the registered one leaves the current registration alone.
    if (currentApp() == this)
        currentApp() = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

void CWinApp::SetRegistryKey(const WCHAR*) {}

HICON CWinApp::LoadIcon(UINT id) const
{
    return LoadIconA(m_hInstance, MAKEINTRESOURCEA(static_cast<WORD>(id)));
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp()
{
    return currentApp();
}

HINSTANCE AfxGetInstanceHandle()
{
    return GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return GetModuleHandleA(nullptr);
}

void AfxEnableControlContainer(COccManager*) {}

int AfxWinMain()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    return app->InitInstance() ? app->Run() : app->ExitInstance();
}
