// A program on the dialog framework that runs the sample settings dialog: for a look at it
// on a real screen, and for the tests of the program's start.

#include "platform/mfc/mfc.h"
#include "tests/platform/windows/sample_resources.h"

namespace {

class SampleApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        windows_test::registerSampleResources();
        CDialog dialog(windows_test::sampleDialogId);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        return FALSE;
    }
};

SampleApp theApp;

} // namespace
