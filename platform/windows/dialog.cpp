// Dialogs: creation from extended templates, the dialog procedure and the modal loop.

#include "platform/windows/dialog.h"

#include "platform/win32/last_error.h"
#include "platform/windows/default_button.h"
#include "platform/windows/dialog_data.h"
#include "platform/windows/dialog_template.h"
#include "platform/windows/gdi.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/resource_table.h"
#include "platform/windows/resources.h"
#include "platform/windows/text.h"
#include "platform/windows/window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace winsys {

namespace {

constexpr DWORD errorResourceNameNotFound = 1814;
constexpr POINT systemFontBaseUnits{8, 16};
constexpr LONG screenDpi = 96;
constexpr LONG pointsPerInch = 72;

// The base units of a font: its pixel height plus the leading, and the average width of
// its letters, which for the dialog fonts is about half the height.
POINT fontBaseUnits(WORD pointSize)
{
    if (pointSize == 0)
        return systemFontBaseUnits;
    // Adding half the divisor rounds to the nearest pixel. For 8 points: (768 + 36) / 72 = 11
    // pixels, which gives base units of 6 by 13.
    LONG pixelHeight = (pointSize * screenDpi + pointsPerInch / 2) / pointsPerInch;
    return {(pixelHeight + 1) / 2, pixelHeight + 2};
}

LONG scale(LONG value, LONG numerator, LONG denominator)
{
    // The product is formed in double, so a large coordinate cannot overflow LONG before the
    // division. Halves round away from zero.
    return static_cast<LONG>(std::lround(static_cast<double>(value) * numerator / denominator));
}

RECT toPixels(POINT baseUnits, LONG x, LONG y, LONG cx, LONG cy)
{
    // The edges are scaled rather than the size, so that controls that touch in the template still
    // touch in pixels. With a horizontal base of 6, x 1 and cx 1 give edges 2 and 3, and a
    // neighbour at x 2 starts at 3 as well.
    RECT rect{x, y, x + cx, y + cy};
    rect.left = scale(rect.left, baseUnits.x, 4);
    rect.right = scale(rect.right, baseUnits.x, 4);
    rect.top = scale(rect.top, baseUnits.y, 8);
    rect.bottom = scale(rect.bottom, baseUnits.y, 8);
    return rect;
}

std::string className(const TemplateName& name)
{
    // Ordinal 0 means that the class is given by its text. An ordinal not listed here becomes "#"
    // and its number, the string form of an integer atom.
    switch (name.ordinal) {
    case 0:
        return narrow(name.text);
    case buttonClassOrdinal:
        return "BUTTON";
    case staticClassOrdinal:
        return "STATIC";
    case listBoxClassOrdinal:
        return "LISTBOX";
    default:
        return "#" + std::to_string(name.ordinal);
    }
}

// A top-level dialog is moved as little as needed to have its frame and caption on the screen.
void keepOnScreen(RECT& rect)
{
    LONG width = rect.right - rect.left;
    LONG height = rect.bottom - rect.top;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // dialog wider than the screen therefore starts at 0; one 300 wide at 900 on a 1024 screen
    // moves to 724.
    LONG left = std::clamp<LONG>(rect.left, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - width));
    LONG top = std::clamp<LONG>(rect.top, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - height));
    rect = {left, top, left + width, top + height};
}

bool createItem(HWND dialog, HINSTANCE instance, const DialogItem& item, POINT baseUnits)
{
    RECT rect = toPixels(baseUnits, item.x, item.y, item.cx, item.cy);
    std::string title = narrow(item.title.text);
    // An ordinal title travels as a number in the pointer, not as text. The narrowed string is a
    // local so that its characters last through the call.
    LPCSTR name = item.title.isOrdinal() ? MAKEINTRESOURCEA(item.title.ordinal) : title.c_str();
    HMENU id = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id));
    return CreateWindowExA(item.exStyle, className(item.windowClass).c_str(), name, item.style | WS_CHILD,
                           rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog, id,
                           instance, nullptr) != nullptr;
}

bool isDefaultPushButton(const DialogItem& item)
{
    bool button = item.windowClass.ordinal == buttonClassOrdinal || className(item.windowClass) == "BUTTON";
    // The button kinds are values of one masked field, not separate flags, so the whole field is
    // compared.
    return button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Builds the window hidden, attaches its DialogData, creates the items, sends WM_INITDIALOG and
// only then sets the focus and shows it. Gives null when a window cannot be created or when the
// dialog is destroyed during WM_INITDIALOG.
HWND createDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM param,
                  bool modal)
{
    POINT baseUnits = fontBaseUnits(dialog.style & DS_SETFONT ? dialog.pointSize : 0);
    RECT rect = toPixels(baseUnits, dialog.x, dialog.y, dialog.cx, dialog.cy);
    DWORD exStyle = dialog.exStyle | (dialog.style & DS_MODALFRAME ? WS_EX_DLGMODALFRAME : 0);
    // Visibility is held back until the controls exist and WM_INITDIALOG has run.
    DWORD style = dialog.style & ~WS_VISIBLE;
    // The template gives the client area, so the rectangle grows by the frame and caption before
    // the window is made.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    // A child dialog's position is relative to its parent, so the screen's bounds do not apply.
    if (!(style & WS_CHILD))
        keepOnScreen(rect);
    std::string windowClass = dialog.windowClass.isOrdinal() || dialog.windowClass.text.empty()
                                  ? dialogClassName
                                  : narrow(dialog.windowClass.text);
    HWND handle = CreateWindowExA(exStyle, windowClass.c_str(), narrow(dialog.title).c_str(), style, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance,
                                  nullptr);
    if (!handle)
        return nullptr;
    // Messages sent while the window was being created found no DialogData, so DefDlgProcA gave
    // them default processing. The procedure starts to hear messages once the data is attached
    // below.
    auto data = std::make_unique<DialogData>();
    data->procedure = procedure;
    data->modal = modal;
    data->baseUnits = baseUnits;
    data->typeface = dialog.typeface;
    data->pointSize = dialog.pointSize;
    for (const DialogItem& item : dialog.items) {
        // The first default push button in template order wins. Id 0 stands for none, so the
        // search goes on past it.
        if (!data->defaultId && isDefaultPushButton(item))
            data->defaultId = static_cast<WORD>(item.id);
    }
    findWindow(handle)->data = std::move(data);
    for (const DialogItem& item : dialog.items) {
        // One failed item fails the whole dialog, and destroying it takes along the items already
        // made.
        if (!createItem(handle, instance, item, baseUnits)) {
            DestroyWindow(handle);
            return nullptr;
        }
    }
    HWND firstTabStop = GetNextDlgTabItem(handle, nullptr, FALSE);
    LRESULT setFocus = SendMessageA(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param);
    // Looked up afresh, because the procedure may have destroyed the dialog and its data during
    // WM_INITDIALOG.
    DialogData* after = windowData<DialogData>(handle);
    if (!after)
        return nullptr;
    // A zero answer means that the procedure placed the focus itself. The tab stop is checked
    // again since the procedure may have destroyed it.
    if (setFocus && !after->ended && IsWindow(firstTabStop))
        SetFocus(firstTabStop);
    // A dialog ended while it initialised is never shown.
    if ((dialog.style & WS_VISIBLE) && !after->ended)
        ShowWindow(handle, SW_SHOWNORMAL);
    return handle;
}

std::optional<DialogTemplate> loadTemplate(HINSTANCE instance, LPCSTR name)
{
    // Templates are found by number only; a name given as a string fails here.
    if (!isProgramInstance(instance) || !IS_INTRESOURCE(name))
        return std::nullopt;
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    std::span<const std::uint8_t> bytes = findResourceBytes(RT_DIALOG_ID, id);
    return parseDialogTemplate(bytes.data(), bytes.size());
}

INT_PTR runModal(HWND dialog, HWND owner)
{
    // Remembered so that an owner that was already disabled, as by another modal dialog, is not
    // enabled at the end.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    for (;;) {
        // Fetched on each turn because a dispatched message may destroy the dialog. Checking
        // before GetMessageA also keeps a dialog that ended in WM_INITDIALOG from waiting for a
        // message.
        DialogData* data = windowData<DialogData>(dialog);
        if (!data || data->ended)
            break;
        MSG message;
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit request is for the loop outside this one.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1)
            break;
        // A message the dialog's keyboard handling has used must not be dispatched a second time.
        if (!IsDialogMessageA(dialog, &message))
            DispatchMessageA(&message);
    }
    DialogData* data = windowData<DialogData>(dialog);
    // The result is -1 when the loop stopped without EndDialog: on a quit request, a failed read
    // or a dialog destroyed directly.
    INT_PTR result = data && data->ended ? data->result : -1;
    // The owner is enabled before the dialog is destroyed, so that it can become active again as
    // the dialog goes.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

// The dialog active again: the focus goes back to the control that had it, or to the first tab stop
// when that one is gone, hidden or disabled. A dialog made active with the focus in it keeps it.
void restoreFocus(HWND dialog, DialogData& data)
{
    // Taken and cleared together, so that a later activation does not try an old handle again.
    HWND saved = std::exchange(data.focusToRestore, nullptr);
    bool usable = saved && isDescendant(dialog, saved) && IsWindowVisible(saved) && IsWindowEnabled(saved);
    HWND focus = GetFocus();
    if (!usable && focus && isDescendant(dialog, focus))
        return;
    if (HWND next = usable ? saved : GetNextDlgTabItem(dialog, nullptr, FALSE))
        SetFocus(next);
}

void activationChanged(HWND dialog, DialogData& data, WPARAM how)
{
    // The low word tells how the activation changed, the high word whether the window is
    // minimized. Activated while minimized, the dialog keeps its saved focus for a later
    // activation.
    if (LOWORD(how) != WA_INACTIVE) {
        if (!HIWORD(how))
            restoreFocus(dialog, data);
        return;
    }
    HWND focus = GetFocus();
    // Saved only when the focus is inside this dialog; otherwise the earlier saved control stands.
    if (focus && isDescendant(dialog, focus))
        data.focusToRestore = focus;
}

} // namespace

bool dialogProcedureAnswersDirectly(UINT message)
{
    // For these messages the procedure's return value is the answer itself, not a sign that
    // DWLP_MSGRESULT holds one.
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON;
}

POINT dialogBaseUnits(HWND window)
{
    // Walks up the parents, so the nearest enclosing dialog decides. The cast gives null for
    // windows that carry other data.
    for (Window* found = findWindow(window); found; found = findWindow(found->parent))
        if (auto* dialog = dynamic_cast<DialogData*>(found->data.get()))
            return dialog->baseUnits;
    return systemFontBaseUnits;
}

LRESULT defaultDialogProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogData* data = windowData<DialogData>(dialog);
    if (!data)
        return DefWindowProcA(dialog, message, wParam, lParam);
    switch (message) {
    case WM_INITDIALOG:
        // Reached only without a dialog procedure, and makes createDialog focus the first tab
        // stop.
        return TRUE;
    case WM_CLOSE: {
        // Closing a dialog is its Cancel, unless Cancel is disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // The command is sent even when there is no Cancel button, with a null control handle.
        // Nothing is destroyed here: ending the dialog is up to whoever handles the command.
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return data->defaultId ? MAKELPARAM(data->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        data->defaultId = static_cast<WORD>(wParam);
        showDefaultButton(dialog);
        return TRUE;
    case WM_SETFOCUS:
        // The dialog passes the focus on to a control, and keeps it only when it has no tab stop.
        if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE))
            SetFocus(first);
        return 0;
    case WM_ACTIVATE:
        activationChanged(dialog, *data, wParam);
        return 0;
    case WM_COMMAND:
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

} // namespace winsys

using namespace winsys;

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogData* data = windowData<DialogData>(dialog);
    if (data && data->procedure) {
        // Cleared so that a procedure that handles a message without setting a result answers 0. A
        // message sent to the same dialog from inside the procedure clears it too, so the result
        // has to be set after such calls.
        SetWindowLongA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = data->procedure(dialog, message, wParam, lParam);
        if (dialogProcedureAnswersDirectly(message))
            return handled;
        // The procedure may have destroyed the dialog, and then no stored result is left to read.
        if (handled)
            return IsWindow(dialog) ? GetWindowLongA(dialog, DWLP_MSGRESULT) : 0;
        if (!IsWindow(dialog))
            return 0;
    }
    return defaultDialogProcessing(dialog, message, wParam, lParam);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM initParam)
{
    std::optional<DialogTemplate> dialog = loadTemplate(instance, templateName);
    if (!dialog) {
        SetLastError(errorResourceNameNotFound);
        return -1;
    }
    HWND handle = createDialog(instance, *dialog, parent, procedure, initParam, true);
    // A failed creation and a dialog destroyed during WM_INITDIALOG both give -1.
    return handle ? runModal(handle, parent) : -1;
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM initParam)
{
    std::optional<DialogTemplate> dialog = loadTemplate(instance, templateName);
    if (!dialog) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    return createDialog(instance, *dialog, parent, procedure, initParam, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogData* data = windowData<DialogData>(dialog);
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // This only marks the end: a modal loop notices it on its next turn, so the window still
    // exists when the call returns. A second call replaces the result.
    data->ended = true;
    data->result = result;
    // A modal dialog is hidden and destroyed when its loop ends.
    if (!data->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Converts dialog units in place with the dialog's own font. With base units of 6 by 13, {0, 0, 4,
// 8} becomes {0, 0, 6, 13}.
BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    DialogData* data = windowData<DialogData>(dialog);
    if (!data || !rect)
        return FALSE;
    *rect = toPixels(data->baseUnits, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // Width in the low word and height in the high word, 8 and 16, for the system font. A dialog
    // with its own font needs MapDialogRect instead.
    return MAKELPARAM(static_cast<WORD>(systemFontBaseUnits.x), static_cast<WORD>(systemFontBaseUnits.y));
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* window = findWindow(dialog);
    if (!window)
        return nullptr;
    // Looks at direct children only; of several with the same id, the first in the list is found.
    for (HWND child : window->children)
        if (findWindow(child)->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND control)
{
    Window* window = findWindow(control);
    // 0 stands both for an unknown window and for a control whose id is 0.
    return window ? window->id : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which a caller cannot tell from a control that answered 0.
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}
