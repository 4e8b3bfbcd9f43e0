// The program's entry point: runs the application object on the screen.

#include "platform/mfc/run_on_screen.h"

int main(int argc, char** argv)
{
    return AfxRunOnScreen(argc, argv);
}
