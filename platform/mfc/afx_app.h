#pragma once

// The application object and the framework's entry point.

#include "platform/mfc/afx_cmd_target.h"
#include "platform/mfc/afx_ids.h"

class CWnd;

class CWinThread : public CCmdTarget {
public:
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance() = 0;
    // The message loop, until WM_QUIT; returns ExitInstance's code.
    virtual int Run();
    virtual int ExitInstance();
};

// The one application object of the program, constructed as a global object.
class CWinApp : public CWinThread {
public:
    explicit CWinApp(const WCHAR* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    BOOL InitInstance() override;
    // Settings would live under this key; the program keeps none there, so nothing is stored.
    void SetRegistryKey(const WCHAR* key);
    HICON LoadIcon(UINT id) const;
    // The help command (F1). The program has no help file, so there is nothing to show.
    void OnHelp();

    HINSTANCE m_hInstance;

protected:
    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Controls hosted by site factories are not used; the call only keeps the program's shape.
class COccManager;
void AfxEnableControlContainer(COccManager* manager = nullptr);

// The entry point: runs the application object's InitInstance, then its message loop when
// InitInstance succeeded. Returns the program's exit code.
int AfxWinMain();
