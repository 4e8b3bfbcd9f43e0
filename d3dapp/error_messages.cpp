/*
 * Turns a failure code into the English text for a message box, by one switch over exact values.
 * The results are string literals, so callers neither free nor change them; showError copies the
 * text into a string before it appends a closing sentence. The line breaks inside the texts are
 * part of what the user sees.
 */
#include "d3dapp/error_messages.h"

#include "platform/d3d9/d3d9_types.h"

const char* errorMessageText(HRESULT code)
{
    // Codes are matched one by one and not by severity, so a success code would also get the
    // generic text.
    switch (code) {
    case appErrNoDirect3D:
        return "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
               "DirectX is correctly installed on your\nsystem.  Also make sure that this program\n"
               "was compiled with header files that match\nthe installed DirectX DLLs.";
    case appErrNoCompatibleDevices:
        return "Could not find any compatible Direct3D\ndevices.";
    case appErrNoWindowableDevices:
        return "This game cannot run in a desktop\nwindow with the current display settings.\n"
               "Please change your desktop settings to a\n16- or 32-bit display mode and re-run this\ngame.";
    case appErrNoHardwareDevice:
        return "No hardware-accelerated Direct3D devices\nwere found.";
    case appErrHalNotCompatible:
        return "This game requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
    case appErrNoWindowedHal:
        return "Your Direct3D hardware accelerator cannot\nrender into a window.\n"
               "Press F2 while the app is running to see a\nlist of available devices and modes.";
    // This text ends with a line break of its own, so an appended sentence, which starts with two,
    // stands after two blank lines instead of one.
    case appErrNoDesktopHal:
        return "This game requires functionality that is\nnot available on your Direct3D hardware\n"
               "accelerator with the current desktop display\nsettings.\n";
    case appErrNonZeroRefCount:
        return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    // The framework's code and the HRESULT form of the Win32 file-not-found error share a text,
    // just as createDevice treats the two alike.
    case appErrMediaNotFound:
    case errFileNotFound:
        return "Could not load required media.";
    case appErrResetFailed:
        return "Could not reset the Direct3D device.";
    // createDevice shows this as a warning and carries on.
    case appErrNullRefDevice:
        return "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but your\n"
               "computer only has a reduced-functionality reference device\ninstalled.  Install the DirectX SDK "
               "to get the full\nreference device.\n";
    case E_OUTOFMEMORY:
        return "Not enough memory.";
    case D3DERR_OUTOFVIDEOMEMORY:
        return "Not enough video memory.";
    default:
        return "Generic application error. Enable\ndebug output for detailed information.";
    }
}
