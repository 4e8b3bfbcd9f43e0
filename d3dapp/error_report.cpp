// The framework's message boxes.

#include "d3dapp/d3d_application.h"
#include "d3dapp/error_messages.h"
#include "d3dapp/framework_globals.h"
#include "platform/windows/message_box.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"

#include <string>

// Hands the code back unchanged, so a caller can report and return in one statement. After a fatal
// report it returns without a box.
HRESULT CD3DApplication::showError(HRESULT code, int kind)
{
    if (g_fatalErrorShown)
        return code;
    std::string text = errorMessageText(code);
    switch (kind) {
    case reportFatal:
        // Set before the box opens, because MessageBoxA dispatches messages while it waits and a
        // handler could report again.
        g_fatalErrorShown = true;
        text += fatalReportSentence;
        MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_ICONERROR);
        // SendMessageA returns only after the window has handled WM_CLOSE.
        if (window)
            SendMessageA(window, WM_CLOSE, 0, 0);
        break;
    case reportReferenceFallback:
        text += referenceFallbackSentence;
        MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_ICONWARNING);
        break;
    default:
        MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_ICONWARNING);
        break;
    }
    return code;
}
