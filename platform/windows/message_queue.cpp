// Sending and posting: the thread's one queue and the text thunks between narrow and wide windows.

#include "platform/windows/message_queue.h"

#include "platform/win32/last_error.h"
#include "platform/windows/activation.h"
#include "platform/windows/display.h"
#include "platform/windows/key_state.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/messages.h"
#include "platform/windows/text.h"
#include "platform/windows/timers.h"
#include "platform/windows/window.h"
#include "platform/windows/window_object.h"
#include "platform/windows/window_placement.h"

#include <deque>
#include <vector>

using namespace winsys;

namespace {

constexpr DWORD errorInvalidWindowHandle = 1400;

// What the queue holds: a message posted by the program, keyboard input from the screen, the
// moment the screen's window became active or inactive, or where the screen put its window.
enum class Entry { Message, Keyboard, Activation, Placement };

// What the screen reported of its window's activation.
struct ActivationReport {
    // WA_ACTIVE, WA_CLICKACTIVE or WA_INACTIVE.
    WORD state = WA_INACTIVE;
    bool programStaysActive = false;
    std::optional<std::vector<KeyStroke>> keysDown;
};

// What the screen reported of its window's place: moved to a new top-left corner, or minimized or
// restored.
struct PlacementReport {
    std::optional<POINT> topLeft;
    std::optional<bool> minimized;
};

// A posted message and where it came from. Keyboard input from the screen is posted to a
// top-level window and goes to the window with the focus as it is when the message is taken off
// the queue, as typed-ahead keys do: a key typed after a Tab goes where the Tab moved the focus.
// It is finished against the key state then too.
struct Posted {
    MSG message;
    MessageSource source = MessageSource::Program;
    Entry entry = Entry::Message;
    // For keyboard input: what the screen said of it.
    KeyReport report;
    // For the screen's activation: the window (in the message) and what changed.
    ActivationReport activation;
    // For the screen's placement of the window (in the message).
    PlacementReport placement;
};

struct Queue {
    std::deque<Posted> messages;
    bool quitPosted = false;
    int quitCode = 0;
};

Queue& queue()
{
    static Queue instance;
    return instance;
}

bool carriesText(UINT message)
{
    return message == WM_SETTEXT || message == WM_GETTEXT || message == LB_ADDSTRING || message == LB_GETTEXT;
}

std::u16string convertText(std::string_view text)
{
    return widen(text);
}

std::string convertText(std::u16string_view text)
{
    return narrow(text);
}

// Calls a procedure whose text convention differs from the caller's, converting the text both ways.
template <typename FromChar, typename ToChar>
LRESULT callConverted(const Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    using To = std::basic_string<ToChar>;
    using From = std::basic_string<FromChar>;
    if (message == WM_SETTEXT || message == LB_ADDSTRING) {
        auto* in = reinterpret_cast<const FromChar*>(lParam);
        To converted = in ? convertText(std::basic_string_view<FromChar>(in)) : To();
        return window.procedure(window.handle, message, wParam, reinterpret_cast<LPARAM>(converted.c_str()));
    }
    LRESULT length = message == WM_GETTEXT ? window.procedure(window.handle, WM_GETTEXTLENGTH, 0, 0)
                                           : window.procedure(window.handle, LB_GETTEXTLEN, wParam, 0);
    if (length < 0 || !lParam)
        return length;
    std::vector<ToChar> buffer(static_cast<std::size_t>(length) + 1);
    WPARAM size = message == WM_GETTEXT ? buffer.size() : wParam;
    LRESULT copied = window.procedure(window.handle, message, size, reinterpret_cast<LPARAM>(buffer.data()));
    if (copied < 0)
        return copied;
    From out = convertText(std::basic_string_view<ToChar>(buffer.data(), static_cast<std::size_t>(copied)));
    auto* target = reinterpret_cast<FromChar*>(lParam);
    std::size_t count = out.size();
    if (message == WM_GETTEXT)
        count = wParam == 0 ? 0 : std::min<std::size_t>(count, wParam - 1);
    std::copy_n(out.begin(), count, target);
    if (message != WM_GETTEXT || wParam != 0)
        target[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT deliver(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, bool callerWide)
{
    Window* window = findWindow(handle);
    if (!window) {
        SetLastError(errorInvalidWindowHandle);
        return 0;
    }
    if (!window->procedure)
        return 0;
    bool targetWide = window->windowClass->wide;
    if (callerWide == targetWide || !carriesText(message))
        return window->procedure(handle, message, wParam, lParam);
    if (callerWide)
        return callConverted<char16_t, char>(*window, message, wParam, lParam);
    return callConverted<char, char16_t>(*window, message, wParam, lParam);
}

LRESULT send(std::string_view event, HWND handle, UINT message, WPARAM wParam, LPARAM lParam, bool callerWide)
{
    if (!messageTraceOn())
        return deliver(handle, message, wParam, lParam, callerWide);
    traceMessage(event, handle, message, wParam, lParam, currentMessageSource());
    // What the window's procedure sends or posts while it handles the message is the program's.
    MessageSourceScope program(MessageSource::Program);
    SendDepthScope nested;
    return deliver(handle, message, wParam, lParam, callerWide);
}

bool matches(const MSG& message, HWND window, UINT first, UINT last)
{
    bool windowMatches = !window || message.hwnd == window || isDescendant(window, message.hwnd);
    bool rangeMatches = (first == 0 && last == 0) || (message.message >= first && message.message <= last);
    return windowMatches && rangeMatches;
}

// The message as it is delivered now, or none. Keyboard input goes to the focus, when that is the
// window it was posted to or one of its children, else to that window, and is finished against the
// key state (which changes with it when it is taken); a Shift the keyboard would lift that is not
// down is none.
std::optional<MSG> delivered(const Posted& posted, bool take)
{
    MSG message = posted.message;
    if (posted.entry != Entry::Keyboard)
        return message;
    HWND focus = GetFocus();
    if (focus && (focus == message.hwnd || isDescendant(message.hwnd, focus)))
        message.hwnd = focus;
    if (!finishKeyMessage(message, posted.report, take))
        return std::nullopt;
    return message;
}

// The screen's window became active or inactive: the keyboard as it reported it then, and the
// window activated or deactivated.
void applyActivation(HWND window, const ActivationReport& report)
{
    if (report.state == WA_INACTIVE) {
        setKeysDown({});
        if (GetActiveWindow() == window)
            deactivateWindow(report.programStaysActive);
        return;
    }
    if (report.keysDown)
        setKeysDown(*report.keysDown);
    activateWindow(window, report.state);
}

// A change the screen reported of its window, which takes effect in order with the input.
bool isScreenChange(Entry entry)
{
    return entry == Entry::Activation || entry == Entry::Placement;
}

void applyScreenChange(const Posted& change)
{
    HWND window = change.message.hwnd;
    if (change.entry == Entry::Activation)
        applyActivation(window, change.activation);
    else if (change.placement.topLeft)
        moveOnScreen(window, *change.placement.topLeft);
    else if (change.placement.minimized)
        minimizeOnScreen(window, *change.placement.minimized);
}

void traceTaken(const MSG& message, MessageSource source)
{
    if (messageTraceOn())
        traceMessage("get", message.hwnd, message.message, message.wParam, message.lParam, source);
}

// Who gets the screen's keyboard and mouse input as it is taken off the queue: the program's
// windows, or a message box on the screen, which has the input while it is up.
enum class InputGoesTo { Windows, MessageBox };

// The screen's keyboard and mouse input: keys, the pointer's moves, buttons and wheel, the close
// box. The pointer's leave is the window system's own message, not input.
bool isScreenInput(const Posted& posted)
{
    if (posted.entry == Entry::Keyboard)
        return true;
    UINT message = posted.message.message;
    bool mouse = (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) || message == WM_NCLBUTTONDOWN ||
                 message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
    return posted.source == MessageSource::Input && (mouse || message == WM_SYSCOMMAND);
}

// The first matching posted message, taken off the queue or only looked at. A change of the
// screen's window (its activation, its place) takes effect once what came before it has been
// taken, and so does keyboard input that turns out to be no message. Input that goes to a message
// box is taken off the queue as it is met, the keyboard changing with it, and goes to no window.
bool takePosted(MSG* out, HWND window, UINT first, UINT last, bool remove, InputGoesTo input)
{
    std::deque<Posted>& messages = queue().messages;
    for (std::size_t index = 0; index < messages.size();) {
        const Posted& posted = messages[index];
        if (isScreenChange(posted.entry)) {
            if (index > 0) {
                ++index;
                continue;
            }
            // Off the queue before the windows hear of it, as they may look at the queue.
            Posted change = std::move(messages.front());
            messages.pop_front();
            applyScreenChange(change);
            continue;
        }
        if (input == InputGoesTo::MessageBox && remove && isScreenInput(posted)) {
            MessageSource source = posted.source;
            if (std::optional<MSG> taken = delivered(posted, true))
                traceTaken(*taken, source);
            messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        std::optional<MSG> message = delivered(posted, false);
        if (!message && index == 0) {
            messages.pop_front();
            continue;
        }
        if (!message || !matches(*message, window, first, last)) {
            ++index;
            continue;
        }
        if (remove) {
            MessageSource source = posted.source;
            message = delivered(posted, true);
            messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(index));
            traceTaken(*message, source);
        }
        *out = *message;
        return true;
    }
    return false;
}

bool takeQuit(MSG* out, bool remove)
{
    Queue& q = queue();
    if (!q.quitPosted)
        return false;
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, static_cast<DWORD>(clockNow()), {}};
    if (remove) {
        q.quitPosted = false;
        traceTaken(*out, MessageSource::Program);
    }
    return true;
}

// Takes the first matching message off the queue (or only looks at it): posted messages first,
// then the quit request, then, unless only what is queued is wanted, a timer that is due. A timer
// comes only when no input waits, in the queue or in the display: the display is asked for what it
// holds first, so that a timer whose handling outlasts its period never shuts out the input.
bool take(MSG* out, HWND window, UINT first, UINT last, bool remove, InputGoesTo input = InputGoesTo::Windows,
          bool timers = true)
{
    if (takePosted(out, window, first, last, remove, input) || takeQuit(out, remove))
        return true;
    if (!timers)
        return false;
    auto wanted = [&](const MSG& message) { return matches(message, window, first, last); };
    if (!takeDueTimer(wanted, false))
        return false;
    if (Display* display = currentDisplay()) {
        display->pollInput();
        if (takePosted(out, window, first, last, remove, input) || takeQuit(out, remove))
            return true;
    }
    std::optional<MSG> timer = takeDueTimer(wanted, remove);
    if (!timer)
        return false;
    *out = *timer;
    if (remove)
        traceTaken(*out, MessageSource::Timer);
    return true;
}

BOOL post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Entry entry, const KeyReport& report = {})
{
    if (window && !findWindow(window)) {
        SetLastError(errorInvalidWindowHandle);
        return FALSE;
    }
    MessageSource source = currentMessageSource();
    if (messageTraceOn())
        traceMessage("post", window, message, wParam, lParam, source);
    MSG posted{window, message, wParam, lParam, static_cast<DWORD>(clockNow()), {}};
    queue().messages.push_back(Posted{posted, source, entry, report, {}, {}});
    return TRUE;
}

void postActivation(HWND window, ActivationReport report)
{
    MSG marker{window, WM_NULL, 0, 0, static_cast<DWORD>(clockNow()), {}};
    queue().messages.push_back(Posted{marker, MessageSource::Input, Entry::Activation, {}, std::move(report), {}});
}

void postPlacement(HWND window, PlacementReport report)
{
    MSG marker{window, WM_NULL, 0, 0, static_cast<DWORD>(clockNow()), {}};
    queue().messages.push_back(Posted{marker, MessageSource::Input, Entry::Placement, {}, {}, report});
}

// Waits until the display has input or a timer the caller wants is due. False when no input can
// come: there is no display, or its input has ended.
bool waitForInputOrTimer(const MessageFilter& wanted)
{
    Display* display = currentDisplay();
    return display && display->waitForInput(timeUntilNextTimer(wanted));
}

} // namespace

namespace winsys {

void resetMessageQueue()
{
    queue() = Queue();
    resetTimers();
    resetKeyState();
}

BOOL postKeyboardInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const KeyReport& report)
{
    return post(window, message, wParam, lParam, Entry::Keyboard, report);
}

void postWindowActivated(HWND window, WORD how, std::optional<std::vector<KeyStroke>> keysDown)
{
    postActivation(window, {how, false, std::move(keysDown)});
}

void postWindowDeactivated(HWND window, bool programStaysActive)
{
    postActivation(window, {WA_INACTIVE, programStaysActive, std::nullopt});
}

void postWindowMoved(HWND window, POINT topLeft)
{
    postPlacement(window, {topLeft, std::nullopt});
}

void postWindowMinimized(HWND window, bool minimized)
{
    postPlacement(window, {std::nullopt, minimized});
}

bool takeMessageBesideMessageBox(MSG* message, bool answered)
{
    return take(message, nullptr, 0, 0, true, InputGoesTo::MessageBox, !answered);
}

bool waitBesideMessageBox()
{
    return waitForInputOrTimer([](const MSG&) { return true; });
}

} // namespace winsys

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return send("send", window, message, wParam, lParam, false);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return send("send", window, message, wParam, lParam, true);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return post(window, message, wParam, lParam, Entry::Message);
}

void PostQuitMessage(int exitCode)
{
    queue().quitPosted = true;
    queue().quitCode = exitCode;
}

BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last)
{
    for (;;) {
        if (take(message, window, first, last, true))
            return message->message == WM_QUIT ? FALSE : TRUE;
        if (!waitForInputOrTimer([&](const MSG& timer) { return matches(timer, window, first, last); }))
            return -1;
    }
}

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    return take(message, window, first, last, remove & PM_REMOVE) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*)
{
    // Character messages are not used by the controls of this window system.
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (!message)
        return 0;
    // A timer's procedure is called only when the message names a live timer with that procedure.
    if (message->message == WM_TIMER && message->lParam) {
        TIMERPROC procedure = timerProcedure(message->hwnd, message->wParam);
        if (procedure && reinterpret_cast<LPARAM>(procedure) == message->lParam)
            procedure(message->hwnd, WM_TIMER, message->wParam, static_cast<DWORD>(clockNow()));
        return 0;
    }
    if (!message->hwnd)
        return 0;
    // Whatever posted the message, the program's loop dispatches it.
    MessageSourceScope program(MessageSource::Program);
    return send("dispatch", message->hwnd, message->message, message->wParam, message->lParam, false);
}

SHORT GetKeyState(int key)
{
    return keyDown(static_cast<WPARAM>(key)) ? static_cast<SHORT>(0x8000) : 0;
}
