#pragma once

// The message trace: with ZORVAN_TRACE_MESSAGES naming a file (or "-" for standard error), the
// window system writes one line for every message posted, sent, taken off the queue and
// dispatched, with where it came from. It shows how input from the screen travels through the
// program. Without the variable nothing is written and a message pays one test of a flag.

#include "platform/windows/user_types.h"

#include <string_view>

namespace winsys {

// Who made a message: the screen's input turned into messages, the dialog manager handling a
// key, a timer that was due, or the program (its own code and the window procedures of its
// windows).
enum class MessageSource : unsigned char { Program, Input, DialogManager, Timer };

// Messages posted or sent while it lives come from source.
class MessageSourceScope {
public:
    explicit MessageSourceScope(MessageSource source);
    ~MessageSourceScope();
    MessageSourceScope(const MessageSourceScope&) = delete;
    MessageSourceScope& operator=(const MessageSourceScope&) = delete;

private:
    MessageSource previous_;
};

MessageSource currentMessageSource();

// True when the trace is written; the destination is read from the environment once.
bool messageTraceOn();

// One line: seconds since the trace began, what happened ("post", "send", "get", "dispatch"),
// the window, the message's name, wParam, lParam and the source. Sends made while another is
// handled are indented by their depth.
void traceMessage(std::string_view event, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  MessageSource source);

// The depth of sends in hand, for the trace's indentation.
class SendDepthScope {
public:
    SendDepthScope();
    ~SendDepthScope();
    SendDepthScope(const SendDepthScope&) = delete;
    SendDepthScope& operator=(const SendDepthScope&) = delete;
};

// The trace's destination from now on: a file name, "-" for standard error, or null for none.
void setMessageTrace(const char* destination);

} // namespace winsys
