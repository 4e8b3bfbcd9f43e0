// The options program's dialog and string table, registered while the program starts. The
// banner, the icon and the manifest are files beside this one, compiled in by the build.

#include "options/resources/options_resources.h"

#include "platform/windows/messages.h"
#include "platform/windows/resource_builder.h"
#include "platform/windows/styles.h"

#include <array>
#include <utility>

namespace {

using winsys::buttonClassOrdinal;
using winsys::DialogItem;
using winsys::listBoxClassOrdinal;
using winsys::staticClassOrdinal;

constexpr DWORD childStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD checkBox = childStyle | WS_TABSTOP | BS_AUTOCHECKBOX;

// Each control is {help id, extended style, style, x, y, width, height}, id, class, title.
DialogItem button(int id, std::u16string title, DWORD style, std::int16_t x, std::int16_t y, std::int16_t cx,
                  std::int16_t cy)
{
    return {{0, 0, style, x, y, cx, cy}, id, {{}, buttonClassOrdinal}, {std::move(title), 0}};
}

winsys::DialogTemplate optionsDialog()
{
    winsys::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    dialog.exStyle = WS_EX_APPWINDOW;
    dialog.cx = 241;
    dialog.cy = 220;
    dialog.title = u"Quorthal";
    dialog.pointSize = 8;
    dialog.charSet = 1;
    dialog.typeface = u"MS Shell Dlg";
    // In template and tab order.
    dialog.items = {
        button(IDOK, u"OK", childStyle | WS_TABSTOP | BS_DEFPUSHBUTTON, 184, 197, 50, 16),
        button(IDCANCEL, u"Cancel", childStyle | WS_TABSTOP | BS_PUSHBUTTON, 130, 197, 50, 16),
        button(optionsIntroCheckId, u"IDS_Intro", checkBox, 101, 112, 127, 10),
        button(-1, u"", childStyle | BS_GROUPBOX, 7, 7, 227, 185),
        {{0, 0, childStyle | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 16, 84, 79, 89},
         optionsSizeListId, {{}, listBoxClassOrdinal}, {}},
        {{0, 0, childStyle | SS_LEFT | WS_GROUP, 16, 73, 48, 8}, optionsSizeLabelId, {{}, staticClassOrdinal},
         {u"VideoMode:", 0}},
        button(optionsCursorCheckId, u"Check1", checkBox, 101, 84, 128, 10),
        button(optionsSoundCheckId, u"Check1", checkBox, 101, 98, 128, 10),
        {{0, 0, childStyle | SS_BITMAP | SS_REALSIZEIMAGE | WS_BORDER, 45, 15, 149, 50}, optionsBannerId,
         {{}, staticClassOrdinal}, {{}, optionsBannerBitmapId}},
    };
    return dialog;
}

constexpr std::array<std::pair<WORD, std::u16string_view>, 6> optionsStrings{{
    {optionsSizeLabelString, u"Video mode:"},
    {optionsCursorString, u"Hardware cursor"},
    {134, u""},
    {135, u""},
    {optionsIntroString, u"Intro movie"},
    {optionsSoundString, u"Hardware sound acceleration"},
}};

// Registers everything once, while the program's globals are constructed.
const bool registered = [] {
    winsys::registerDialog(optionsDialogId, optionsLanguage, optionsDialog());
    winsys::registerStrings(optionsLanguage, optionsStrings);
    return true;
}();

} // namespace
