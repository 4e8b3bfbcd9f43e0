// A window's scroll bar held down by the mouse, by a clock the tests move: the requests it sends
// while an arrow or the track is held, where the pointer is, and when it lets go.

#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using windows_test::advanceClock;
using windows_test::passTime;
using windows_test::runQueued;

namespace {

std::vector<WORD> requests;

// A window of 100 lines that shows 10 and scrolls as its bar asks.
LRESULT scrolledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_VSCROLL)
        return DefWindowProcA(window, message, wParam, lParam);
    requests.push_back(LOWORD(wParam));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &info);
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        --info.nPos;
        break;
    case SB_LINEDOWN:
        ++info.nPos;
        break;
    case SB_PAGEUP:
        info.nPos -= 10;
        break;
    case SB_PAGEDOWN:
        info.nPos += 10;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        info.nPos = HIWORD(wParam);
        break;
    default:
        return 0;
    }
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    return 0;
}

constexpr int lastPosition = 90;

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        requests.clear();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = scrolledProc;
        windowClass.lpszClassName = "Scrolled";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        // A client area of 200 pixels: arrows of 17, a track of 166 with a thumb of 16 that
        // travels 150, 150 / 90 pixels a line.
        window = CreateWindowExA(0, "Scrolled", "", WS_VSCROLL, 0, 0, 217, 200, nullptr, nullptr, nullptr, nullptr);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(window, SB_VERT, &info, FALSE);
        advanceClock(0);
    }
    void TearDown() override { windows_test::reset(); }

    int position() const
    {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_VERT, &info);
        return info.nPos;
    }
    SCROLLBARINFO bar() const
    {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &info));
        return info;
    }
    // A point on the bar at a height from its top, or left of it in the client area.
    POINT onBar(int y, bool offToTheLeft = false) const
    {
        SCROLLBARINFO info = bar();
        return {info.rcScrollBar.left + (offToTheLeft ? -30 : 5), info.rcScrollBar.top + y};
    }

    void press(POINT point) const
    {
        winsys::postMousePress(window, false, point);
        pump();
    }
    void moveTo(POINT point) const
    {
        winsys::postMouseMove(window, point);
        pump();
    }
    void release(POINT point) const
    {
        winsys::postMouseRelease(window, point);
        pump();
    }
    static void pump() { runQueued(); }

    HWND window = nullptr;
};

TEST_F(ScrollBarTest, AnArrowHeldScrollsAtOnceThenAfterAQuarterOfASecondThenEvery50Milliseconds)
{
    press(onBar(200 - 5));
    EXPECT_EQ(GetCapture(), window);
    EXPECT_EQ(position(), 1);
    passTime(249);
    EXPECT_EQ(position(), 1);
    passTime(1);
    EXPECT_EQ(position(), 2);
    // Ten intervals, ten lines.
    passTime(10 * 50);
    EXPECT_EQ(position(), 12);
    release(onBar(200 - 5));
    std::vector<WORD> expected(12, SB_LINEDOWN);
    expected.push_back(SB_ENDSCROLL);
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(GetCapture(), nullptr);
    // Let go, it rests.
    passTime(1000);
    EXPECT_EQ(position(), 12);
    EXPECT_EQ(bar().rgstate[5], 0u);

    // The upper arrow, held long enough, takes it back to the start and stops there.
    press(onBar(5));
    EXPECT_EQ(bar().rgstate[1], STATE_SYSTEM_PRESSED);
    passTime(250 + 20 * 50);
    EXPECT_EQ(position(), 0);
    release(onBar(5));
}

TEST_F(ScrollBarTest, OffTheArrowItWaitsAndBackOnItGoesOn)
{
    press(onBar(200 - 5));
    passTime(250);
    ASSERT_EQ(position(), 2);
    // Off the bar, and onto the track: neither is the arrow held.
    moveTo(onBar(200 - 5, true));
    passTime(500);
    moveTo(onBar(100));
    passTime(500);
    EXPECT_EQ(position(), 2);
    moveTo(onBar(200 - 5));
    passTime(50);
    EXPECT_EQ(position(), 3);
    release(onBar(200 - 5));
    EXPECT_EQ(requests.back(), SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, TheTrackHeldPagesUntilTheThumbReachesThePointer)
{
    const struct {
        const char* name;
        int start;
        int pressAt;
        std::vector<int> afterEachPage;
        int end;
    } cases[] = {
        // The thumb is 16 pixels long and its top is at 17 + position * 150 / 90.
        {"below the thumb", 0, 120, {10, 20, 30, 40, 50, 60}, 60},
        {"above the thumb", lastPosition, 40, {80, 70, 60, 50, 40, 30, 20, 10}, 10},
        {"near the end", 60, 190 - 17, {70, 80, lastPosition}, lastPosition},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, c.start, 0};
        SetScrollInfo(window, SB_VERT, &info, FALSE);
        requests.clear();
        press(onBar(c.pressAt));
        std::vector<int> positions{position()};
        passTime(250);
        positions.push_back(position());
        for (int interval = 0; interval < 20; ++interval) {
            passTime(50);
            if (position() != positions.back())
                positions.push_back(position());
        }
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        EXPECT_EQ(positions, c.afterEachPage);
        EXPECT_EQ(position(), c.end);
        release(onBar(c.pressAt));
        EXPECT_EQ(requests.back(), SB_ENDSCROLL);
    }
}

TEST_F(ScrollBarTest, TheThumbDraggedTracksAndEndsWithItsPosition)
{
    SCROLLBARINFO shown = bar();
    int grab = (shown.xyThumbTop + shown.xyThumbBottom) / 2;
    press(onBar(grab));
    moveTo(onBar(grab + 75));
    passTime(1000);
    release(onBar(grab + 75));
    EXPECT_EQ(requests, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(position(), 45);
}

TEST_F(ScrollBarTest, AReleaseWaitingWhenARepeatFallsDueEndsTheHoldWithoutAnotherStep)
{
    windows_test::ScriptedDisplay display;
    press(onBar(200 - 5));
    ASSERT_EQ(position(), 1);
    // The mouse comes up while the program is busy; by the time it asks for input, the first
    // repeat is due too.
    display.holdInput([this] { winsys::postMouseRelease(window, onBar(200 - 5)); });
    advanceClock(250);
    pump();
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(requests, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, ACaptureTakenAwayLetsGo)
{
    press(onBar(200 - 5));
    passTime(300);
    ReleaseCapture();
    EXPECT_EQ(requests.back(), SB_ENDSCROLL);
    int stopped = position();
    passTime(500);
    EXPECT_EQ(position(), stopped);
    EXPECT_EQ(bar().rgstate[5], 0u);
}

} // namespace
