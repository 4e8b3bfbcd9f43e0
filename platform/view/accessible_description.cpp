/*
 * Answers role, name, shortcut and states by asking the window system afresh on each call; nothing
 * is kept between calls. Class name and style decide the role, and buttons and static controls are
 * split further by the type number in their style. A list box takes its name from a neighbouring
 * window found by position. lineState builds on accessibleState of the list, so a line follows its
 * list's visibility, availability and focus.
 */
#include "platform/view/accessible_description.h"

#include "platform/view/window_geometry.h"
#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/text.h"
#include "platform/windows/window.h"

namespace view {

namespace {

DWORD buttonKind(HWND button)
{
    // The type is a number, not a set of flags: BS_AUTOCHECKBOX is 3, which shares bits with
    // BS_DEFPUSHBUTTON, 1, and BS_CHECKBOX, 2, so it is masked and compared whole.
    return styleOf(button) & BS_TYPEMASK;
}

bool isCheckable(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
           kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool isGroupBox(HWND window)
{
    return className(window) == "BUTTON" && buttonKind(window) == BS_GROUPBOX;
}

bool isPicture(HWND window)
{
    DWORD kind = styleOf(window) & SS_TYPEMASK;
    return kind == SS_BITMAP || kind == SS_ICON;
}

bool isStaticText(HWND window)
{
    return className(window) == "STATIC" && !isPicture(window);
}

QAccessible::Role buttonRole(HWND button)
{
    DWORD kind = buttonKind(button);
    if (kind == BS_GROUPBOX)
        return QAccessible::Grouping;
    if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON)
        return QAccessible::RadioButton;
    return isCheckable(kind) ? QAccessible::CheckBox : QAccessible::PushButton;
}

// Disabled, or in a window that is.
bool unavailable(HWND window)
{
    // IsWindowEnabled looks at one window only, so the parents are asked in turn. The climb ends
    // at the first window without WS_CHILD, because GetParent can give an owner there, and an
    // owner does not contain the window.
    for (HWND within = window; within; within = (styleOf(within) & WS_CHILD) ? GetParent(within) : nullptr)
        if (!IsWindowEnabled(within))
            return true;
    return false;
}

void addButtonStates(HWND button, QAccessible::State& state)
{
    DWORD kind = buttonKind(button);
    if (kind == BS_GROUPBOX)
        return;
    state.pressed = (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    state.defaultButton = kind == BS_DEFPUSHBUTTON;
    if (isCheckable(kind)) {
        state.checkable = true;
        // An indeterminate three-state box answers BST_INDETERMINATE and so counts as not checked.
        state.checked = SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
}

RECT rectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The label of a control: the static text just before it as the dialog reads. The nearest window
// on its row that ends left of it or, with none there, the nearest above it that overlaps it
// horizontally, must be a static text. Hidden windows and group boxes, which enclose controls, are
// passed over.
HWND labelOf(HWND control)
{
    RECT self = rectOf(control);
    HWND onRow = nullptr;
    HWND above = nullptr;
    // Screen coordinates can be negative, so a null handle, not the 0 in rowRight or aboveBottom,
    // marks that nothing is found yet.
    LONG rowRight = 0;
    LONG aboveBottom = 0;
    for (HWND other = GetWindow(GetParent(control), GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == control || !IsWindowVisible(other) || isGroupBox(other))
            continue;
        RECT rect = rectOf(other);
        // Edges that only touch do not overlap: a window with bottom 50 is not on the row of a
        // control with top 50.
        bool sharesRow = rect.top < self.bottom && self.top < rect.bottom;
        bool sharesColumn = rect.left < self.right && self.left < rect.right;
        if (sharesRow && rect.right <= self.left && (!onRow || rect.right > rowRight)) {
            onRow = other;
            rowRight = rect.right;
        } else if (sharesColumn && rect.bottom <= self.top && (!above || rect.bottom > aboveBottom)) {
            above = other;
            aboveBottom = rect.bottom;
        }
    }
    HWND before = onRow ? onRow : above;
    // For a control with left 100, a text ending at 60 and a push button ending at 90 on its row
    // pick the button, so there is no label.
    return before && isStaticText(before) ? before : nullptr;
}

winsys::ShownText shownTextOf(HWND window)
{
    return winsys::shownText(windowText(window).toStdU16String());
}

} // namespace

QAccessible::Role accessibleRole(HWND window)
{
    DWORD style = styleOf(window);
    std::string kind = className(window);
    // DS_MODALFRAME is tested on top-level windows only; in a static control the same bit, 0x80,
    // is SS_NOPREFIX.
    if (!(style & WS_CHILD))
        return kind == dialogClassName || (style & DS_MODALFRAME) ? QAccessible::Dialog : QAccessible::Window;
    if (kind == "BUTTON")
        return buttonRole(window);
    if (kind == "STATIC")
        return isPicture(window) ? QAccessible::Graphic : QAccessible::StaticText;
    if (kind == "LISTBOX")
        return QAccessible::List;
    return QAccessible::Client;
}

QString accessibleName(HWND window)
{
    if (className(window) != "LISTBOX")
        return QString::fromStdU16String(shownTextOf(window).text);
    HWND label = labelOf(window);
    return label ? QString::fromStdU16String(shownTextOf(label).text) : QString();
}

QString accessibleShortcut(HWND window)
{
    // A list box gets no shortcut from its label, only from its own text.
    char16_t mnemonic = shownTextOf(window).mnemonic;
    return mnemonic ? QStringLiteral("Alt+") + QString(QChar(mnemonic)).toUpper() : QString();
}

QAccessible::State accessibleState(HWND window)
{
    QAccessible::State state;
    DWORD style = styleOf(window);
    state.invisible = !IsWindowVisible(window);
    state.disabled = unavailable(window);
    state.focused = GetFocus() == window;
    if (style & WS_CHILD)
        state.focusable = (style & WS_TABSTOP) && !state.invisible && !state.disabled;
    else
        state.active = GetActiveWindow() == window;
    if (className(window) == "BUTTON")
        addButtonStates(window, state);
    return state;
}

int lineCount(HWND list)
{
    return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
}

int caretLine(HWND list)
{
    // Asking the count first gives an empty list -1 whatever the caret message would answer.
    return lineCount(list) > 0 ? static_cast<int>(SendMessageA(list, LB_GETCARETINDEX, 0, 0)) : -1;
}

QAccessible::State lineState(HWND list, int line)
{
    QAccessible::State listState = accessibleState(list);
    QAccessible::State state;
    state.selectable = state.focusable = !listState.invisible && !listState.disabled;
    state.invisible = listState.invisible;
    state.disabled = listState.disabled;
    state.selected = SendMessageA(list, LB_GETCURSEL, 0, 0) == line;
    state.focused = listState.focused && caretLine(list) == line;
    // A line partly scrolled out still intersects the client area and is not offscreen.
    state.offscreen = !clientInWindow(list).intersects(listLineInWindow(list, line));
    return state;
}

} // namespace view
