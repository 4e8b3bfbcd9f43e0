// Timers by a clock the tests move: when their messages come, how many, at what pace, and when
// they end.

#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/timers.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using windows_test::advanceClock;

namespace {

struct Fired {
    HWND window;
    UINT_PTR id;
    DWORD time;
    bool operator==(const Fired&) const = default;
};

std::vector<Fired> procedureCalls;

void recordingTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    EXPECT_EQ(message, WM_TIMER);
    procedureCalls.push_back({window, id, time});
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        procedureCalls.clear();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "Timed";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        window = CreateWindowExA(0, "Timed", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        // From here on the clock moves only when a test moves it.
        advanceClock(0);
    }
    void TearDown() override { windows_test::reset(); }

    // The message a loop would take now, if any.
    static std::optional<MSG> next()
    {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            return std::nullopt;
        return message;
    }
    // The ids of the timer messages that come now, one after another.
    static std::vector<UINT_PTR> timerIdsNow()
    {
        std::vector<UINT_PTR> ids;
        while (std::optional<MSG> message = next()) {
            EXPECT_EQ(message->message, WM_TIMER);
            ids.push_back(message->wParam);
        }
        return ids;
    }

    HWND window = nullptr;
};

TEST_F(TimerTest, ATimerMessageComesOnlyWhenNothingElseIsQueuedAndOnceHoweverLateItIsTaken)
{
    ASSERT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
    advanceClock(99);
    EXPECT_EQ(next(), std::nullopt);
    advanceClock(1);
    PostMessageA(window, WM_USER, 0, 0);
    std::optional<MSG> first = next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message, WM_USER);
    std::optional<MSG> timer = next();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->message, WM_TIMER);
    EXPECT_EQ(timer->hwnd, window);
    EXPECT_EQ(timer->wParam, 7u);
    EXPECT_EQ(timer->lParam, 0);
    EXPECT_EQ(next(), std::nullopt);

    // Ten periods and a half go by while the program is busy: one message waits for it, not ten.
    advanceClock(1050);
    EXPECT_EQ(timerIdsNow(), std::vector<UINT_PTR>{7});
    // The pace holds: the next is due a whole period after the last one that was due, not after
    // the message was taken.
    advanceClock(49);
    EXPECT_EQ(timerIdsNow(), std::vector<UINT_PTR>{});
    advanceClock(1);
    EXPECT_EQ(timerIdsNow(), std::vector<UINT_PTR>{7});
}

TEST_F(TimerTest, LookingAtATimerMessageLeavesItPending)
{
    SetTimer(window, 1, 50, nullptr);
    advanceClock(50);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(timerIdsNow(), std::vector<UINT_PTR>{1});
}

TEST_F(TimerTest, TimersDueTogetherComeInTheOrderTheyFell)
{
    SetTimer(window, 1, 300, nullptr);
    SetTimer(window, 2, 100, nullptr);
    SetTimer(window, 3, 200, nullptr);
    advanceClock(300);
    EXPECT_EQ(timerIdsNow(), (std::vector<UINT_PTR>{2, 3, 1}));
}

TEST_F(TimerTest, KillTimerAndTheWindowsEndStopATimerAndSettingItAgainStartsItAfresh)
{
    SetTimer(window, 1, 100, nullptr);
    SetTimer(window, 2, 100, nullptr);
    advanceClock(60);
    // Set anew, timer 2 is due a whole period from now.
    EXPECT_EQ(SetTimer(window, 2, 100, nullptr), 2u);
    advanceClock(40);
    EXPECT_EQ(timerIdsNow(), std::vector<UINT_PTR>{1});
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_FALSE(KillTimer(window, 1));
    advanceClock(60);
    EXPECT_EQ(timerIdsNow(), std::vector<UINT_PTR>{2});

    // A pending message goes with its timer, and a destroyed window's timers end.
    advanceClock(100);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(timerIdsNow(), std::vector<UINT_PTR>{});
    EXPECT_FALSE(KillTimer(window, 2));
    EXPECT_EQ(SetTimer(window, 3, 100, nullptr), 0u);
}

TEST_F(TimerTest, TheTimerProcedureGetsTheMessageAndAForgedOneCallsNothing)
{
    SetTimer(window, 4, 10, recordingTimerProc);
    UINT_PTR threadTimer = SetTimer(nullptr, 4, 10, recordingTimerProc);
    UINT_PTR otherThreadTimer = SetTimer(nullptr, 0, 10, recordingTimerProc);
    EXPECT_NE(threadTimer, 0u);
    EXPECT_NE(otherThreadTimer, threadTimer);
    advanceClock(5);
    // Below the shortest period, a timer runs at the shortest.
    EXPECT_EQ(SetTimer(nullptr, threadTimer, 1, recordingTimerProc), threadTimer);
    advanceClock(10);
    const auto now = static_cast<DWORD>(winsys::clockNow());
    while (std::optional<MSG> message = next())
        DispatchMessageA(&*message);
    EXPECT_EQ(procedureCalls, (std::vector<Fired>{{window, 4, now}, {nullptr, otherThreadTimer, now},
                                                  {nullptr, threadTimer, now}}));

    procedureCalls.clear();
    KillTimer(nullptr, threadTimer);
    MSG forged{nullptr, WM_TIMER, threadTimer, reinterpret_cast<LPARAM>(recordingTimerProc), 0, {}};
    DispatchMessageA(&forged);
    EXPECT_TRUE(procedureCalls.empty());
}

TEST_F(TimerTest, ALoopWaitsForInputNoLongerThanTheNextTimerAndForeverWithoutOne)
{
    windows_test::ScriptedDisplay display;
    display.then([] {});
    display.then([this] { KillTimer(window, 1); });
    SetTimer(window, 1, 200, nullptr);
    SetTimer(window, 2, 500, nullptr);
    advanceClock(30);
    MSG message;
    // Nothing comes of the first wait; the second kills timer 1; the third waits for timer 2.
    display.then([] { advanceClock(470); });
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.wParam, 2u);
    KillTimer(window, 2);
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), -1);
    EXPECT_EQ(display.waits, (std::vector<std::optional<winsys::Milliseconds>>{170, 170, 470, std::nullopt}));
}

// A timer whose procedure takes 15 ms of its 10 ms period: one is due whenever the loop asks.
windows_test::ScriptedDisplay* slowTimerDisplay = nullptr;
int slowTimerRuns = 0;

void slowTimerProc(HWND window, UINT, UINT_PTR, DWORD)
{
    advanceClock(15);
    // During its third run the user presses a key: the input waits in the display.
    if (++slowTimerRuns == 3)
        slowTimerDisplay->holdInput([window] { PostMessageA(window, WM_USER, 0, 0); });
}

TEST_F(TimerTest, InputWaitingInTheDisplayComesBeforeATimerThatOutlastsItsPeriod)
{
    windows_test::ScriptedDisplay display;
    slowTimerDisplay = &display;
    slowTimerRuns = 0;
    SetTimer(window, 1, 10, slowTimerProc);
    advanceClock(10);
    int timersAfterTheInput = 0;
    bool inputTaken = false;
    MSG message;
    for (int taken = 0; taken < 100 && !inputTaken; ++taken) {
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
        inputTaken = message.message == WM_USER;
        if (message.message == WM_TIMER && slowTimerRuns >= 3)
            ++timersAfterTheInput;
        DispatchMessageA(&message);
    }
    // The key comes before the next timer message: the timer, however slow, never keeps it waiting.
    EXPECT_TRUE(inputTaken);
    EXPECT_EQ(timersAfterTheInput, 0);
    slowTimerDisplay = nullptr;
}

TEST_F(TimerTest, TheMessageTraceNamesTheTimerAsTheSource)
{
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "timer_test_trace.txt";
    winsys::setMessageTrace(file.c_str());
    SetTimer(window, 9, 10, nullptr);
    advanceClock(10);
    ASSERT_TRUE(next());
    winsys::setMessageTrace(nullptr);
    std::ifstream in(file);
    std::string seconds, event, target, message, wParam, lParam, source;
    ASSERT_TRUE(in >> seconds >> event >> target >> message >> wParam >> lParam >> source);
    EXPECT_EQ(event + " " + message + " " + wParam + " " + source, "get WM_TIMER 0x9 timer");
}

} // namespace
