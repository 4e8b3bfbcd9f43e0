/*
 * Keeps a log of window messages, one text line each, along with the two pieces of state that
 * describe them: who is making messages now, and how deeply sends are nested. Scope objects change
 * that state and put it back as they end, so they must end in the reverse order of their making.
 * The log itself is a single object built on first use from the environment and replaceable later.
 * Callers test messageTraceOn() before traceMessage(), because writing uses the stream without
 * checking it.
 */
#include "platform/windows/message_trace.h"

#include "platform/windows/messages.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace winsys {

namespace {

MessageSource currentSource = MessageSource::Program;
int sendDepth = 0;

// Pairs a constant with its own spelling, so number and name cannot drift apart.
#define MESSAGE_NAME(message) {message, #message}
constexpr struct {
    UINT message;
    const char* name;
} messageNames[] = {
    MESSAGE_NAME(WM_NULL), MESSAGE_NAME(WM_CREATE), MESSAGE_NAME(WM_DESTROY), MESSAGE_NAME(WM_MOVE),
    MESSAGE_NAME(WM_SIZE), MESSAGE_NAME(WM_SETFOCUS), MESSAGE_NAME(WM_KILLFOCUS), MESSAGE_NAME(WM_ENABLE),
    MESSAGE_NAME(WM_SETTEXT), MESSAGE_NAME(WM_GETTEXT), MESSAGE_NAME(WM_GETTEXTLENGTH), MESSAGE_NAME(WM_PAINT),
    MESSAGE_NAME(WM_CLOSE), MESSAGE_NAME(WM_QUIT), MESSAGE_NAME(WM_ERASEBKGND), MESSAGE_NAME(WM_SHOWWINDOW),
    MESSAGE_NAME(WM_CANCELMODE), MESSAGE_NAME(WM_ICONERASEBKGND), MESSAGE_NAME(WM_NEXTDLGCTL), MESSAGE_NAME(WM_SETFONT),
    MESSAGE_NAME(WM_QUERYDRAGICON), MESSAGE_NAME(WM_HELP), MESSAGE_NAME(WM_GETICON), MESSAGE_NAME(WM_SETICON),
    MESSAGE_NAME(WM_NCCREATE), MESSAGE_NAME(WM_NCDESTROY), MESSAGE_NAME(WM_NCHITTEST),
    MESSAGE_NAME(WM_GETDLGCODE), MESSAGE_NAME(WM_NCLBUTTONDOWN), MESSAGE_NAME(WM_NCRBUTTONDOWN),
    MESSAGE_NAME(WM_NCMBUTTONDOWN), MESSAGE_NAME(WM_KEYDOWN), MESSAGE_NAME(WM_KEYUP),
    MESSAGE_NAME(WM_CHAR), MESSAGE_NAME(WM_SYSKEYDOWN), MESSAGE_NAME(WM_SYSKEYUP), MESSAGE_NAME(WM_SYSCHAR),
    MESSAGE_NAME(WM_INITDIALOG), MESSAGE_NAME(WM_COMMAND), MESSAGE_NAME(WM_SYSCOMMAND),
    MESSAGE_NAME(WM_TIMER), MESSAGE_NAME(WM_VSCROLL), MESSAGE_NAME(WM_SYSTIMER), MESSAGE_NAME(WM_MOUSEMOVE),
    MESSAGE_NAME(WM_LBUTTONDOWN), MESSAGE_NAME(WM_LBUTTONUP), MESSAGE_NAME(WM_LBUTTONDBLCLK),
    MESSAGE_NAME(WM_RBUTTONDOWN), MESSAGE_NAME(WM_RBUTTONUP), MESSAGE_NAME(WM_RBUTTONDBLCLK),
    MESSAGE_NAME(WM_MBUTTONDOWN), MESSAGE_NAME(WM_MBUTTONUP), MESSAGE_NAME(WM_MBUTTONDBLCLK),
    MESSAGE_NAME(WM_MOUSEWHEEL), MESSAGE_NAME(WM_CAPTURECHANGED), MESSAGE_NAME(WM_MOUSELEAVE),
    MESSAGE_NAME(BM_GETCHECK), MESSAGE_NAME(BM_SETCHECK), MESSAGE_NAME(BM_GETSTATE), MESSAGE_NAME(BM_SETSTATE),
    MESSAGE_NAME(BM_SETSTYLE), MESSAGE_NAME(BM_CLICK), MESSAGE_NAME(LB_ADDSTRING), MESSAGE_NAME(LB_RESETCONTENT),
    MESSAGE_NAME(LB_SETCURSEL), MESSAGE_NAME(LB_GETCURSEL), MESSAGE_NAME(LB_GETTEXT), MESSAGE_NAME(LB_GETTEXTLEN),
    MESSAGE_NAME(LB_GETCOUNT), MESSAGE_NAME(LB_GETTOPINDEX), MESSAGE_NAME(LB_SETTOPINDEX),
    MESSAGE_NAME(LB_GETCARETINDEX), MESSAGE_NAME(LB_GETITEMHEIGHT), MESSAGE_NAME(LB_CHOOSELINE),
    MESSAGE_NAME(STM_SETIMAGE), MESSAGE_NAME(STM_GETIMAGE), MESSAGE_NAME(DM_GETDEFID), MESSAGE_NAME(DM_SETDEFID),
    MESSAGE_NAME(WM_ACTIVATE), MESSAGE_NAME(WM_ACTIVATEAPP), MESSAGE_NAME(WM_NCACTIVATE),
    MESSAGE_NAME(WM_WINDOWPOSCHANGED),
};
#undef MESSAGE_NAME

const char* sourceName(MessageSource source)
{
    switch (source) {
    case MessageSource::Input:
        return "input";
    case MessageSource::DialogManager:
        return "dialog";
    case MessageSource::Timer:
        return "timer";
    case MessageSource::Program:
        break;
    }
    // Program leaves the switch to end here, as would a value outside the enumeration, so a string
    // is returned in every case.
    return "program";
}

class Trace {
public:
    explicit Trace(const char* destination)
    {
        if (!destination || !*destination)
            return;
        // Standard error is borrowed: owned_ stays false, so the destructor leaves it open for the
        // rest of the program.
        if (std::string_view(destination) == "-") {
            file_ = stderr;
            return;
        }
        // An existing file is emptied. If opening fails, file_ stays null, on() is false and the
        // program runs untraced.
        file_ = std::fopen(destination, "w");
        if (!file_)
            std::fprintf(stderr, "cannot write the message trace to %s\n", destination);
        owned_ = file_ != nullptr;
    }
    ~Trace()
    {
        if (owned_)
            std::fclose(file_);
    }
    // A copy would hold the same stream and close it a second time.
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool on() const { return file_ != nullptr; }

    void write(std::string_view event, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
               MessageSource source)
    {
        std::chrono::duration<double> since = std::chrono::steady_clock::now() - start_;
        // Room for "0x", eight hexadecimal digits and the terminator. An unlisted message such as
        // 0x0402 is written as "0x0402", while 0x0400 is found in the table as DM_GETDEFID.
        char name[16];
        const char* known = nullptr;
        for (const auto& entry : messageNames)
            if (entry.message == message)
                known = entry.name;
        if (!known)
            std::snprintf(name, sizeof name, "0x%04X", message);
        // Each line is flushed, so that the trace of a program that ends abruptly is whole.
        std::fprintf(file_, "%10.6f %*s%-8.*s %#" PRIxPTR " %s %#" PRIxPTR " %#" PRIxPTR " %s\n", since.count(),
                     2 * sendDepth, "", static_cast<int>(event.size()), event.data(),
                     reinterpret_cast<std::uintptr_t>(window), known ? known : name,
                     static_cast<std::uintptr_t>(wParam), static_cast<std::uintptr_t>(lParam), sourceName(source));
        std::fflush(file_);
    }

private:
    std::FILE* file_ = nullptr;
    bool owned_ = false;
    // Set before the constructor's body runs, so the times include opening the file. The steady
    // clock keeps them from jumping when the system time is changed.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The optional lets a Trace, which cannot be assigned, be replaced in place. It is empty only
// inside setMessageTrace, so the other callers dereference it unchecked.
std::optional<Trace>& trace()
{
    static std::optional<Trace> instance(std::in_place, std::getenv("ZORVAN_TRACE_MESSAGES"));
    return instance;
}

} // namespace

// The old source is saved before the body overwrites it, so scopes nest: Timer inside Input gives
// way to Input again, then to Program.
MessageSourceScope::MessageSourceScope(MessageSource source) : previous_(currentSource)
{
    currentSource = source;
}

MessageSourceScope::~MessageSourceScope()
{
    currentSource = previous_;
}

MessageSource currentMessageSource()
{
    return currentSource;
}

bool messageTraceOn()
{
    return trace()->on();
}

void traceMessage(std::string_view event, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  MessageSource source)
{
    // The source is the caller's argument; currentSource is not consulted here.
    trace()->write(event, window, message, wParam, lParam, source);
}

SendDepthScope::SendDepthScope()
{
    // Each level adds two spaces before the event, so a line written at depth 2 is indented by
    // four.
    ++sendDepth;
}

SendDepthScope::~SendDepthScope()
{
    --sendDepth;
}

void setMessageTrace(const char* destination)
{
    // The old file is closed before the new one is opened, so the same name can be given again; it
    // is then emptied and the times restart from zero.
    trace().reset();
    trace().emplace(destination);
}

} // namespace winsys
