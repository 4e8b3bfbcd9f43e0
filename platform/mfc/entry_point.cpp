// The program's entry point: opens the screen, then runs the application object.

#include "platform/mfc/afx_app.h"
#include "platform/view/screen.h"

int main(int argc, char** argv)
{
    if (!view::openScreen(argc, argv))
        return 1;
    int code = AfxWinMain();
    view::closeScreen();
    return code;
}
