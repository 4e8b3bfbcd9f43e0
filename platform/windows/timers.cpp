// Timers: each is due at a time of the window system's clock, and its message is made when a
// loop asks for messages and finds nothing else.

#include "platform/windows/timers.h"

#include "platform/win32/last_error.h"
#include "platform/windows/window_object.h"

#include <algorithm>
#include <vector>

namespace winsys {

namespace {

constexpr DWORD errorInvalidWindowHandle = 1400;

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    bool system = false;
    UINT elapse = 0;
    TIMERPROC procedure = nullptr;
    Milliseconds due = 0;

    MSG message(Milliseconds now) const
    {
        return MSG{window, system ? WM_SYSTIMER : WM_TIMER, id, reinterpret_cast<LPARAM>(procedure),
                   static_cast<DWORD>(now), {}};
    }
};

struct Timers {
    // In the order they were set, which breaks ties between timers due at once.
    std::vector<Timer> all;
    UINT_PTR lastThreadId = 0;
};

Timers& timers()
{
    static Timers instance;
    return instance;
}

std::vector<Timer>::iterator find(HWND window, UINT_PTR id, bool system)
{
    std::vector<Timer>& all = timers().all;
    return std::find_if(all.begin(), all.end(),
                        [&](const Timer& t) { return t.window == window && t.id == id && t.system == system; });
}

UINT_PTR set(HWND window, UINT_PTR id, bool system, UINT elapse, TIMERPROC procedure)
{
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    auto existing = find(window, id, system);
    if (existing == timers().all.end()) {
        if (!window) {
            do
                id = ++timers().lastThreadId;
            while (id == 0 || find(nullptr, id, false) != timers().all.end());
        }
        existing = timers().all.insert(timers().all.end(), Timer{window, id, system, 0, nullptr, 0});
    }
    existing->elapse = elapse;
    existing->procedure = procedure;
    existing->due = clockNow() + elapse;
    return id;
}

bool kill(HWND window, UINT_PTR id, bool system)
{
    auto found = find(window, id, system);
    if (found == timers().all.end())
        return false;
    timers().all.erase(found);
    return true;
}

} // namespace

void setSystemTimer(HWND window, UINT_PTR id, UINT elapse)
{
    set(window, id, true, elapse, nullptr);
}

void killSystemTimer(HWND window, UINT_PTR id)
{
    kill(window, id, true);
}

std::optional<MSG> takeDueTimer(const MessageFilter& wanted, bool remove)
{
    Milliseconds now = clockNow();
    Timer* first = nullptr;
    for (Timer& timer : timers().all)
        if (timer.due <= now && (!first || timer.due < first->due) && wanted(timer.message(now)))
            first = &timer;
    if (!first)
        return std::nullopt;
    MSG message = first->message(now);
    // The next time is a whole number of periods after this one, the first still to come.
    if (remove)
        first->due += (now - first->due) / first->elapse * first->elapse + first->elapse;
    return message;
}

std::optional<Milliseconds> timeUntilNextTimer(const MessageFilter& wanted)
{
    Milliseconds now = clockNow();
    std::optional<Milliseconds> wait;
    for (const Timer& timer : timers().all) {
        Milliseconds left = timer.due > now ? timer.due - now : 0;
        if ((!wait || left < *wait) && wanted(timer.message(now)))
            wait = left;
    }
    return wait;
}

TIMERPROC timerProcedure(HWND window, UINT_PTR id)
{
    auto found = find(window, id, false);
    return found == timers().all.end() ? nullptr : found->procedure;
}

void dropTimersOf(HWND window)
{
    std::erase_if(timers().all, [window](const Timer& timer) { return timer.window == window; });
}

void resetTimers()
{
    timers() = Timers();
}

} // namespace winsys

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    if (window && !winsys::findWindow(window)) {
        SetLastError(winsys::errorInvalidWindowHandle);
        return 0;
    }
    UINT_PTR given = winsys::set(window, id, false, elapse, procedure);
    // A window's timer 0 is a timer all the same: the answer says so.
    return given ? given : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    return winsys::kill(window, id, false) ? TRUE : FALSE;
}
