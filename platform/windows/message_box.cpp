#include "platform/windows/message_box.h"

#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/messages.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"

#include <cstdio>

namespace {

windows_test::MessageBoxAnswer& answerHook()
{
    static windows_test::MessageBoxAnswer hook;
    return hook;
}

} // namespace

namespace windows_test {

void answerMessageBoxes(MessageBoxAnswer answer)
{
    answerHook() = std::move(answer);
}

} // namespace windows_test

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // The box takes the input: the active window leaves the modes it is in, so that a mouse held
    // in it (a drag, a scroll arrow) does not wait there for a release the box takes.
    if (HWND active = GetActiveWindow())
        SendMessageA(active, WM_CANCELMODE, 0, 0);
    std::string_view body = text ? text : "";
    // Windows captions a box without a caption "Error".
    std::string_view title = caption ? caption : "Error";
    if (answerHook())
        return answerHook()(owner, body, title, type);
    if (winsys::Display* display = winsys::currentDisplay())
        return display->showMessageBox(owner, body, title, type);
    // Without a screen the box can only be reported; it counts as answered with its first button.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(body.size()),
                 body.data());
    UINT buttons = type & MB_TYPEMASK;
    return buttons == MB_YESNO ? IDYES : IDOK;
}
