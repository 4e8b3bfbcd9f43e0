#include "platform/mfc/run_on_screen.h"

#include "platform/mfc/afx_app.h"
#include "platform/view/screen.h"

int AfxRunOnScreen(int& argc, char** argv)
{
    if (!view::openScreen(argc, argv))
        return 1;
    int code = AfxWinMain();
    view::closeScreen();
    return code;
}
