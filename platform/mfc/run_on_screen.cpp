/*
 * Holds the screen open as a local for as long as AfxWinMain runs.
 */
#include "platform/mfc/run_on_screen.h"

#include "platform/mfc/afx_app.h"
#include "platform/view/screen.h"

int AfxRunOnScreen(int& argc, char** argv)
{
    view::Screen screen(argc, argv);
    if (!screen.isOpen())
        return 1;
    return AfxWinMain();
}
