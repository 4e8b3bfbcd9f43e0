// The options program: started in the game's installation folder, it shows the options dialog
// and writes the player's choices into the settings file on OK.

#include "core/log_stream.h"
#include "options/options_app.h"
#include "platform/mfc/run_on_screen.h"

// Constructed with the program's globals: chooses and loads the settings file.
ZorvanOptionsApp theApp;

int main(int argc, char** argv)
{
    // The log comes after every global and goes before any of them at exit.
    QEL::LogStream::Registrar log;
    return AfxRunOnScreen(argc, argv);
}
