// Windows and classes: the handle table, creation and destruction, styles and geometry.

#include "platform/windows/window.h"

#include "platform/win32/last_error.h"
#include "platform/windows/accessibility.h"
#include "platform/windows/activation.h"
#include "platform/windows/default_button.h"
#include "platform/windows/handle_table.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/text.h"
#include "platform/windows/timers.h"
#include "platform/windows/window_object.h"
#include "platform/windows/window_placement.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace winsys {

namespace {

// Keeps the windows and classes in one Registry and carries out the calls that create, destroy,
// place, show, focus and query them. A call looks its handle up in the registry, changes the
// window's fields, then sends messages to the window's procedure and notices to the display. A
// procedure may destroy the window while it handles a message, so code that still needs the window
// afterwards looks the handle up again. A child's rectangle is relative to its parent's client
// area, so screen positions are found by walking up the parents.
constexpr DWORD errorInvalidWindowHandle = 1400;
constexpr DWORD errorClassAlreadyExists = 1410;
constexpr DWORD errorClassDoesNotExist = 1411;
constexpr DWORD errorClassHasWindows = 1412;

// Non-client metrics of this window system, in pixels.
constexpr LONG captionHeight = 20;
constexpr LONG fixedFrame = 3;
constexpr LONG sizingFrame = 4;
constexpr LONG thinBorder = 1;
constexpr LONG menuBarHeight = 20;

// The table holds the Window objects, while topLevels, the children lists, focus and capture are
// only handles and have to be cleared when a window goes. classes is keyed by the lowered class
// name, and atoms leads to that key, not to the class itself.
struct Registry {
    HandleTable<Window> windows{1};
    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    std::map<ATOM, std::string> atoms;
    ATOM lastAtom = 0xC000;
    // The top-level windows, in the order they were made.
    std::vector<HWND> topLevels;
    HWND focus = nullptr;
    HWND capture = nullptr;
    Display* display = nullptr;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a byte past ASCII would be where char is signed.
std::string lowered(std::string_view name)
{
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A name whose upper bits are zero is an atom and is turned into its key first. A null name takes
// that branch too, so it never reaches lowered, which would read it as a string.
std::shared_ptr<WindowClass> findClass(LPCSTR name)
{
    Registry& reg = registry();
    std::string key;
    if (IS_INTRESOURCE(name)) {
        auto atom = reg.atoms.find(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)));
        if (atom == reg.atoms.end())
            return nullptr;
        key = atom->second;
    } else {
        key = lowered(name);
    }
    auto found = reg.classes.find(key);
    return found == reg.classes.end() ? nullptr : found->second;
}

// For calls that must report a bad handle. findWindow itself is used where a missing window is an
// ordinary answer, as in IsWindow, and the last error should stay as it was.
Window* windowOrError(HWND handle)
{
    Window* window = findWindow(handle);
    if (!window)
        SetLastError(errorInvalidWindowHandle);
    return window;
}

// The style is tested as well as the menu because SetWindowLongA can turn WS_CHILD on after a menu
// was attached.
bool hasMenuBar(const Window& window)
{
    return window.menu && !(window.style & WS_CHILD);
}

// The top-left of the window's client area in screen coordinates.
POINT clientOrigin(const Window& window)
{
    POINT origin{window.rect.left, window.rect.top};
    // Each level adds its own insets. A captioned top-level window at (100, 100) has insets of 3
    // at the left and 23 at the top, so its client area starts at (103, 123); a borderless child
    // at (10, 10) in it starts at (113, 133).
    if (Window* parent = findWindow(window.parent)) {
        POINT parentOrigin = clientOrigin(*parent);
        origin.x += parentOrigin.x;
        origin.y += parentOrigin.y;
    }
    RECT insets = nonClientInsets(window.style, window.exStyle, hasMenuBar(window));
    return {origin.x + insets.left, origin.y + insets.top};
}

void setVisible(Window& window, bool visible)
{
    bool wasVisible = window.style & WS_VISIBLE;
    if (wasVisible == visible)
        return;
    window.style = visible ? window.style | WS_VISIBLE : window.style & ~WS_VISIBLE;
    // Both values are taken before WM_SHOWWINDOW goes out. Its handler may destroy the window,
    // after which the reference must not be used; the rest works from the handle.
    HWND handle = window.handle;
    bool topLevel = !window.parent;
    SendMessageA(handle, WM_SHOWWINDOW, visible, 0);
    notifyDisplay(handle, visible ? WindowChange::Shown : WindowChange::Hidden);
    // Showing a top-level window activates it; hiding the active one passes the activation on.
    if (topLevel && visible)
        activateWindow(handle, WA_ACTIVE);
    else if (topLevel)
        passActivationOn(handle);
}

} // namespace

// Don't keep the pointer across a message: a handler may destroy the window and the object with
// it. Keep the handle and ask again.
Window* findWindow(HWND handle)
{
    return registry().windows.find(handleValue(handle));
}

// The widest frame the styles ask for wins; frames do not add up. With WS_THICKFRAME, WS_CAPTION
// and a menu the insets are 4 at the left, right and bottom and 4 + 20 + 20 = 44 at the top;
// WS_VSCROLL then widens the right one only.
RECT nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu)
{
    LONG frame = 0;
    if (style & WS_THICKFRAME)
        frame = sizingFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = fixedFrame;
    else if (style & WS_BORDER)
        frame = thinBorder;
    RECT insets{frame, frame, frame, frame};
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole value is compared. Testing
    // for any of its bits would give a caption to a window that has only a border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += captionHeight;
    if (hasMenu)
        insets.top += menuBarHeight;
    if (style & WS_VSCROLL)
        insets.right += scrollBarWidth;
    return insets;
}

RECT clientRect(const Window& window)
{
    RECT insets = nonClientInsets(window.style, window.exStyle, hasMenuBar(window));
    LONG width = window.rect.right - window.rect.left - insets.left - insets.right;
    LONG height = window.rect.bottom - window.rect.top - insets.top - insets.bottom;
    // A window smaller than its frame gets an empty client area, not a negative one: 5 pixels wide
    // with a sizing frame gives 5 - 4 - 4 = -3, which becomes 0.
    return {0, 0, std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
}

// Follows parents, not owners, so a dialog is not a descendant of the window that owns it. A
// window is not its own descendant either, which is why callers compare the handles separately.
bool isDescendant(HWND parent, HWND child)
{
    for (Window* window = findWindow(child); window; window = findWindow(window->parent))
        if (window->parent == parent)
            return true;
    return false;
}

std::vector<HWND> topLevelWindows()
{
    return registry().topLevels;
}

// Goes through ReleaseCapture so that the window losing the mouse gets WM_CAPTURECHANGED.
void releaseCaptureIn(HWND window)
{
    HWND capture = GetCapture();
    if (capture && (capture == window || isDescendant(window, capture)))
        ReleaseCapture();
}

void notifyDisplay(HWND window, WindowChange change)
{
    if (Display* display = registry().display)
        display->windowChanged(window, change);
}

void setWindowText(HWND handle, std::u16string text)
{
    if (Window* window = findWindow(handle)) {
        // The text is stored before the two notices, so whoever reads it in answer to them gets
        // the new one.
        window->text = std::move(text);
        notifyDisplay(handle, WindowChange::Text);
        notifyAccessibility(handle, AccessibleChange::Name);
    }
}

void markClassWide(const char* name, bool wide)
{
    if (std::shared_ptr<WindowClass> found = findClass(name))
        found->wide = wide;
}

void setDisplay(Display* display)
{
    registry().display = display;
}

Display* currentDisplay()
{
    return registry().display;
}

// Drops everything without sending WM_DESTROY or WM_NCDESTROY. The display stays set, and lastAtom
// is not turned back, so atoms go on from the last one given.
void resetWindows()
{
    Registry& reg = registry();
    reg.windows.clear();
    reg.classes.clear();
    reg.atoms.clear();
    reg.topLevels.clear();
    reg.focus = nullptr;
    reg.capture = nullptr;
    resetActivation();
}

} // namespace winsys

using namespace winsys;

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Registry& reg = registry();
    // Class names are compared without regard to case: after "Panel", registering "PANEL" fails.
    // The entry keeps the spelling it was registered with, which GetClassNameA returns.
    std::string key = lowered(windowClass->lpszClassName);
    if (reg.classes.count(key)) {
        SetLastError(errorClassAlreadyExists);
        return 0;
    }
    auto entry = std::make_shared<WindowClass>();
    entry->name = windowClass->lpszClassName;
    entry->style = windowClass->style;
    entry->procedure = windowClass->lpfnWndProc;
    entry->instance = windowClass->hInstance;
    entry->icon = windowClass->hIcon;
    entry->cursor = windowClass->hCursor;
    entry->background = windowClass->hbrBackground;
    reg.classes[key] = entry;
    ATOM atom = ++reg.lastAtom;
    reg.atoms[atom] = key;
    return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    // This local pointer counts as a reference too. A class without windows therefore stands at 2,
    // the registry's and this one, and a single window makes it 3.
    std::shared_ptr<WindowClass> found = findClass(className);
    if (!found) {
        SetLastError(errorClassDoesNotExist);
        return FALSE;
    }
    // The registry holds one reference; every window of the class holds another.
    if (found.use_count() > 2) {
        SetLastError(errorClassHasWindows);
        return FALSE;
    }
    Registry& reg = registry();
    // Taken from the class and not from className, which may be an atom. The atom entries are
    // erased by the same key, or they would lead to a class that is gone.
    std::string key = lowered(found->name);
    reg.classes.erase(key);
    std::erase_if(reg.atoms, [&](const auto& atom) { return atom.second == key; });
    return TRUE;
}

DWORD GetClassLongA(HWND handle, int index)
{
    Window* window = windowOrError(handle);
    if (!window)
        return 0;
    switch (index) {
    case GCL_HCURSOR:
        return handleValue(window->windowClass->cursor);
    case GCL_HICON:
        return handleValue(window->windowClass->icon);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // Comes before the lookup so that a window can name a built-in class without the program
    // registering it.
    registerBuiltInClasses();
    std::shared_ptr<WindowClass> windowClass = findClass(className);
    if (!windowClass) {
        SetLastError(errorClassDoesNotExist);
        return nullptr;
    }
    bool child = style & WS_CHILD;
    // A child must have a live parent. A top-level window may have no owner, but an owner that is
    // given has to be live as well.
    if ((child && !findWindow(parent)) || (parent && !findWindow(parent))) {
        SetLastError(errorInvalidWindowHandle);
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->style = style;
    window->exStyle = exStyle;
    if (windowName && !IS_INTRESOURCE(windowName))
        window->text = widen(windowName);
    // The default in x settles y too, and the default in width settles height; whatever was passed
    // for the second value is dropped.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = height = 0;
    window->rect = {x, y, x + width, y + height};
    // The parent and menu arguments change meaning with WS_CHILD. For a child they are its parent
    // and its control id; for a top-level window they are its owner and its menu. So at most one
    // of parent and owner is set.
    window->parent = child ? parent : nullptr;
    window->owner = child ? nullptr : parent;
    window->id = child ? static_cast<int>(reinterpret_cast<std::intptr_t>(menu)) : 0;
    window->menu = child ? nullptr : menu;
    window->instance = instance;

    Registry& reg = registry();
    HWND handle = makeHandle<HWND>(reg.windows.add(std::move(window)));
    // The handle exists only once the table has taken the window, so it is written back into the
    // object here, before any message can reach the procedure.
    findWindow(handle)->handle = handle;
    if (child)
        findWindow(parent)->children.push_back(handle);
    else
        reg.topLevels.push_back(handle);

    CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    // The window is already in the table and in its parent's list, so the procedure can use its
    // own handle and create children during WM_CREATE. Those children are announced to the display
    // before this window is. An answer of -1 refuses the creation, and the window is taken down
    // through DestroyWindow.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE without answering -1.
    if (!findWindow(handle))
        return nullptr;
    notifyDisplay(handle, WindowChange::Created);
    // A window created with WS_VISIBLE has the style from the start and does not pass through
    // setVisible, so it is activated here.
    if (!child && (style & WS_VISIBLE))
        activateWindow(handle, WA_ACTIVE);
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    Window* window = windowOrError(handle);
    if (!window)
        return FALSE;
    // A handler that calls DestroyWindow again during the teardown gets TRUE and nothing runs
    // twice. This also keeps the window in the table until the outer call ends, which the
    // unchecked lookups below depend on.
    if (window->destroying)
        return TRUE;
    window->destroying = true;
    Registry& reg = registry();
    if (reg.focus == handle || isDescendant(handle, reg.focus))
        reg.focus = nullptr;
    forgetActiveWindow(handle);
    if (reg.capture == handle)
        reg.capture = nullptr;
    SendMessageA(handle, WM_DESTROY, 0, 0);
    // A copy, because each child erases itself from this window's list as it is destroyed, which
    // would upset a loop over the list itself.
    std::vector<HWND> children = findWindow(handle)->children;
    for (HWND child : children)
        DestroyWindow(child);
    // Sent once the children are gone, as the time for a procedure to free what it keeps for the
    // window; the static control releases its bitmap on it.
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    notifyDisplay(handle, WindowChange::Destroyed);
    if (Window* parent = findWindow(findWindow(handle)->parent))
        std::erase(parent->children, handle);
    // Also the timers the window set while it was being destroyed.
    dropTimersOf(handle);
    std::erase(reg.topLevels, handle);
    // Last of all, since the messages and the display notice above still need the handle to find
    // the window.
    reg.windows.remove(handleValue(handle));
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    return findWindow(handle) != nullptr;
}

BOOL IsChild(HWND parent, HWND handle)
{
    return isDescendant(parent, handle) ? TRUE : FALSE;
}

HWND GetParent(HWND handle)
{
    Window* window = windowOrError(handle);
    return window ? (window->parent ? window->parent : window->owner) : nullptr;
}

HWND GetAncestor(HWND handle, UINT relation)
{
    Window* window = windowOrError(handle);
    if (!window || relation != GA_ROOT)
        return nullptr;
    // Climbs parents only, so an owned dialog is its own root. SetFocus uses this to find the
    // window it has to activate.
    while (Window* parent = findWindow(window->parent))
        window = parent;
    return window->handle;
}

// A result of 0 can be the stored value or a failure; only a failure sets the last error.
LONG GetWindowLongA(HWND handle, int index)
{
    Window* window = windowOrError(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWL_ID:
        return window->id;
    case GWL_USERDATA:
        return window->userData;
    case DWLP_MSGRESULT:
        return window->messageResult;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG SetWindowLongA(HWND handle, int index, LONG value)
{
    Window* window = windowOrError(handle);
    if (!window)
        return 0;
    LONG previous = GetWindowLongA(handle, index);
    switch (index) {
    case GWL_STYLE:
        // Only the field is written. Changing WS_VISIBLE or WS_DISABLED this way sends none of the
        // messages that ShowWindow and EnableWindow send, and does not move the activation or the
        // focus.
        window->style = static_cast<DWORD>(value);
        notifyDisplay(handle, WindowChange::Style);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        notifyDisplay(handle, WindowChange::Style);
        break;
    case GWL_ID:
        window->id = value;
        break;
    case GWL_USERDATA:
        window->userData = value;
        break;
    case DWLP_MSGRESULT:
        window->messageResult = value;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return previous;
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    Window* window = windowOrError(handle);
    if (!window || !rect)
        return FALSE;
    *rect = window->rect;
    if (Window* parent = findWindow(window->parent)) {
        // The stored rectangle is relative to the parent's client area; adding that area's screen
        // origin makes it absolute. A top-level window's rectangle is in screen coordinates
        // already.
        POINT origin = clientOrigin(*parent);
        *rect = {rect->left + origin.x, rect->top + origin.y, rect->right + origin.x, rect->bottom + origin.y};
    }
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect)
{
    Window* window = windowOrError(handle);
    if (!window || !rect)
        return FALSE;
    *rect = clientRect(*window);
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point)
{
    Window* window = windowOrError(handle);
    if (!window || !point)
        return FALSE;
    POINT origin = clientOrigin(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point)
{
    Window* window = windowOrError(handle);
    if (!window || !point)
        return FALSE;
    POINT origin = clientOrigin(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window* window = windowOrError(handle);
    if (!window)
        return FALSE;
    RECT rect = window->rect;
    // The size is kept by carrying the old extent over: {10, 10, 110, 60} moved to (50, 40)
    // becomes {50, 40, 150, 90}. The new rectangle is built whole before it is assigned, so right
    // and bottom still see the old left and top. The size step below then starts from the moved
    // corner.
    if (!(flags & SWP_NOMOVE))
        rect = {x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    // Of insertAfter only the two topmost values have an effect, and they are kept as a style bit.
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST)
            window->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            window->exStyle &= ~WS_EX_TOPMOST;
    }
    // The present minimized state is passed on, so moving or sizing a window neither minimizes nor
    // restores it. The window is looked up again afterwards because it may be gone by then.
    placeWindow(handle, rect, window->style & WS_MINIMIZE, flags, PlacedBy::Program);
    if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
        if (Window* still = findWindow(handle))
            setVisible(*still, flags & SWP_SHOWWINDOW);
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    if (!SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER))
        return FALSE;
    if (repaint)
        InvalidateRect(handle, nullptr, TRUE);
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Scroll bars are not part of the adjustment, as on Windows.
    RECT insets = nonClientInsets(style & ~WS_VSCROLL, exStyle, hasMenu && !(style & WS_CHILD));
    // The inverse of taking the client area out of a window: {0, 0, 200, 100} with WS_CAPTION
    // becomes {-3, -23, 203, 103}, a window of 206 by 126.
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu)
{
    return AdjustWindowRectEx(rect, style, hasMenu, 0);
}

HMENU GetMenu(HWND handle)
{
    Window* window = windowOrError(handle);
    return window ? window->menu : nullptr;
}

BOOL SetMenu(HWND handle, HMENU menu)
{
    Window* window = windowOrError(handle);
    if (!window || (window->style & WS_CHILD))
        return FALSE;
    // Gaining or losing a menu moves the client area by the height of the menu bar, hence a
    // geometry notice and not one of style.
    window->menu = menu;
    notifyDisplay(handle, WindowChange::Geometry);
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command)
{
    Window* window = windowOrError(handle);
    if (!window)
        return FALSE;
    BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
    bool wasMinimized = window->style & WS_MINIMIZE;
    // Commands other than the four tested below leave the minimized state as it is, and each
    // command but SW_HIDE ends with the window visible.
    bool minimized = wasMinimized;
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED)
        minimized = true;
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
        minimized = false;
    if (minimized != wasMinimized) {
        // The placement changes before the visibility, so a hidden window that is restored is
        // shown in its restored state.
        placeWindow(handle, window->rect, minimized, SWP_NOZORDER, PlacedBy::Program);
        window = findWindow(handle);
        if (!window)
            return wasVisible;
    }
    setVisible(*window, command != SW_HIDE);
    return wasVisible;
}

BOOL IsWindowVisible(HWND handle)
{
    Window* window = findWindow(handle);
    for (; window; window = findWindow(window->parent))
        if (!(window->style & WS_VISIBLE))
            return FALSE;
    // A null or dead handle never enters the loop, so without this test it would count as visible.
    return handle && findWindow(handle) ? TRUE : FALSE;
}

BOOL IsIconic(HWND handle)
{
    Window* window = findWindow(handle);
    return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    Window* window = windowOrError(handle);
    if (!window)
        return FALSE;
    BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    // enable may be any non-zero value; the negation brings it to 0 or 1, to match wasDisabled.
    // Equal values mean the window is in the wanted state already, and no message is sent.
    if (wasDisabled == !enable)
        return wasDisabled;
    // A window that is disabled first leaves the modes it is in: the mouse it holds, for one.
    if (!enable) {
        SendMessageA(handle, WM_CANCELMODE, 0, 0);
        window = findWindow(handle);
        if (!window)
            return wasDisabled;
    }
    window->style = enable ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
    // A disabled window cannot keep the focus; a control of a disabled dialog keeps it until the
    // dialog is deactivated, so that the dialog remembers it (a message box disables its owner first).
    if (!enable && registry().focus == handle)
        SetFocus(nullptr);
    SendMessageA(handle, WM_ENABLE, enable, 0);
    notifyDisplay(handle, WindowChange::Style);
    notifyAccessibility(handle, AccessibleChange::Enabled);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    Window* window = findWindow(handle);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND handle)
{
    Registry& reg = registry();
    if (handle && !windowOrError(handle))
        return nullptr;
    HWND before = reg.focus;
    // The focus is in the active window: the window it goes to is activated first.
    HWND topLevel = handle ? GetAncestor(handle, GA_ROOT) : nullptr;
    if (topLevel && topLevel != GetActiveWindow()) {
        activateWindow(topLevel, WA_ACTIVE);
        if (!findWindow(handle))
            return before;
    }
    // Read again because the activation may have moved the focus itself. WM_KILLFOCUS has to go to
    // the window that holds it now, while the caller is still answered with the holder from before
    // the call.
    HWND previous = reg.focus;
    if (previous == handle)
        return before;
    // Set before the messages, so GetFocus gives the new window while the old one handles
    // WM_KILLFOCUS.
    reg.focus = handle;
    if (findWindow(previous)) {
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
        notifyDisplay(previous, WindowChange::Focus);
    }
    // Fails for a null handle, and also when the WM_KILLFOCUS handler has destroyed the window
    // that was to get the focus.
    if (findWindow(handle)) {
        SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
        defaultButtonFollowsFocus(handle);
        notifyDisplay(handle, WindowChange::Focus);
    }
    notifyAccessibility(handle ? handle : previous, AccessibleChange::Focus);
    return before;
}

HWND GetFocus()
{
    return registry().focus;
}

HWND SetCapture(HWND handle)
{
    Registry& reg = registry();
    if (!windowOrError(handle))
        return nullptr;
    // The new holder is in place before the old one is told, so GetCapture in its handler gives
    // the new window. lParam names that window; ReleaseCapture sends 0 there. Capturing again for
    // the same window sends nothing.
    HWND previous = std::exchange(reg.capture, handle);
    if (previous != handle && findWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return previous;
}

BOOL ReleaseCapture()
{
    HWND previous = std::exchange(registry().capture, nullptr);
    if (findWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return registry().capture;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    if (!windowOrError(handle))
        return FALSE;
    setWindowText(handle, text ? widen(text) : std::u16string());
    return TRUE;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    if (!windowOrError(handle))
        return FALSE;
    setWindowText(handle, text ? std::u16string(text) : std::u16string());
    return TRUE;
}


int GetWindowTextA(HWND handle, LPSTR buffer, int size)
{
    Window* window = windowOrError(handle);
    if (!window)
        return 0;
    std::string text = narrow(window->text);
    return copyText<char>(text, buffer, size);
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int size)
{
    Window* window = windowOrError(handle);
    return window ? copyText<char16_t>(window->text, buffer, size) : 0;
}

int GetWindowTextLengthW(HWND handle)
{
    Window* window = windowOrError(handle);
    // Counts UTF-16 units without the terminator, so a buffer needs one more. It does not measure
    // GetWindowTextA's UTF-8 text: "é" is 1 unit here and 2 bytes there.
    return window ? static_cast<int>(window->text.size()) : 0;
}

BOOL InvalidateRect(HWND handle, const RECT*, BOOL)
{
    if (handle && !windowOrError(handle))
        return FALSE;
    // No region is kept: the rectangle is ignored and the display is told about the window as a
    // whole. A null window is accepted and passed on as null.
    notifyDisplay(handle, WindowChange::State);
    return TRUE;
}

BOOL UpdateWindow(HWND handle)
{
    if (!windowOrError(handle))
        return FALSE;
    // Sent at once, whether or not anything was invalidated before.
    SendMessageA(handle, WM_PAINT, 0, 0);
    return TRUE;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

HWND GetWindow(HWND handle, UINT relation)
{
    Window* window = windowOrError(handle);
    if (!window)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    // Only children have a next window here, in the order they were created. The last child and a
    // top-level window both give null.
    Window* parent = relation == GW_HWNDNEXT ? findWindow(window->parent) : nullptr;
    if (!parent)
        return nullptr;
    auto self = std::find(parent->children.begin(), parent->children.end(), handle);
    return self + 1 < parent->children.end() ? *(self + 1) : nullptr;
}

int GetClassNameA(HWND handle, LPSTR buffer, int size)
{
    Window* window = windowOrError(handle);
    return window ? copyText<char>(window->windowClass->name, buffer, size) : 0;
}
