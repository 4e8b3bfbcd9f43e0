#pragma once

// Timers. A timer does not post: when it is due and the queue holds nothing else for the loop
// that asks, GetMessageA or PeekMessageA makes its WM_TIMER, so a timer has at most one message
// pending however long the program was busy. Its next time is counted from when it was due, so
// it keeps its pace. DispatchMessageA gives a WM_TIMER to the timer's procedure when it has one,
// else to the window. A window's timers end with it.

#include "platform/windows/clock.h"
#include "platform/windows/messages.h"
#include "platform/windows/user_types.h"

#include <functional>
#include <optional>

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// With a window, (window, id) names the timer, and a timer of that name is set anew. Without
// one, a thread timer of that id is set anew, else a new id is given. Returns the id (1 for a
// window's timer 0), or 0 for a window that is not there.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace winsys {

// A control's own timer: it makes WM_SYSTIMER, which no program's timer can be confused with.
void setSystemTimer(HWND window, UINT_PTR id, UINT elapse);
void killSystemTimer(HWND window, UINT_PTR id);

// The message of the timer due first among those whose message the caller wants, or none.
// With remove, the timer's message is no longer pending.
using MessageFilter = std::function<bool(const MSG&)>;
std::optional<MSG> takeDueTimer(const MessageFilter& wanted, bool remove);
// How long until a timer whose message the caller wants is due: 0 when one is, none when there
// is no such timer.
std::optional<Milliseconds> timeUntilNextTimer(const MessageFilter& wanted);
// The procedure of a live timer, or null.
TIMERPROC timerProcedure(HWND window, UINT_PTR id);

void dropTimersOf(HWND window);
void resetTimers();

} // namespace winsys
