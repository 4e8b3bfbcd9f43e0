// A window's scroll bar held down by the mouse, by a clock the tests move: the requests it sends
// while an arrow or the track is held, where the pointer is, and when it lets go; the thumb
// dragged in and out of the pointer's reach; the bar shown and hidden as its range asks.

#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/points.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using windows_test::advanceClock;
using windows_test::passTime;
using windows_test::runQueued;

namespace {

std::vector<WORD> requests;
// SB_THUMBTRACK and SB_THUMBPOSITION with the position each reports.
std::vector<std::pair<WORD, int>> thumbReports;
// The client widths WM_SIZE reports.
std::vector<int> clientWidths;

// A window of 100 lines that shows 10 and scrolls as its bar asks.
LRESULT scrolledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        clientWidths.push_back(LOWORD(lParam));
    if (message != WM_VSCROLL)
        return DefWindowProcA(window, message, wParam, lParam);
    requests.push_back(LOWORD(wParam));
    if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)
        thumbReports.emplace_back(LOWORD(wParam), HIWORD(wParam));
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
        thumbReports.clear();
        clientWidths.clear();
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

    void setScrollInfo(UINT mask, int max, UINT page, int pos) const
    {
        SCROLLINFO info{sizeof(SCROLLINFO), mask, 0, max, page, pos, 0};
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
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

TEST_F(ScrollBarTest, OutOfThePointersReachTheThumbGoesBackToWhereTheDragBegan)
{
    // Taken at position 30: the thumb's top at 17 + 30 * 150 / 90 = 67, held 8 pixels below it.
    // The bar is 17 pixels wide and 200 long; the reach is 8 widths (136 pixels) to either side
    // and 2 widths (34 pixels) beyond either end.
    constexpr int start = 30;
    constexpr int grab = 67 + 8;
    constexpr WORD track = SB_THUMBTRACK;
    constexpr WORD settled = SB_THUMBPOSITION;
    const struct {
        const char* name;
        // Points from the bar's top-left corner.
        std::vector<POINT> moves;
        POINT release;
        std::vector<std::pair<WORD, int>> reports;
        int thumbTopBeforeRelease;
    } cases[] = {
        {"let go in reach", {{5, grab + 75}}, {5, grab + 75}, {{track, 75}, {settled, 75}}, 142},
        {"to either side at the edge of the reach",
         {{5, grab + 75}, {-136, grab + 75}, {17 + 135, grab + 75}},
         {17 + 135, grab + 75},
         {{track, 75}, {settled, 75}},
         142},
        {"out of reach to the left, let go there",
         {{5, grab + 75}, {-137, grab + 75}},
         {-137, grab + 75},
         {{track, 75}, {track, start}, {settled, start}},
         67},
        {"out of reach to the right, let go there",
         {{5, grab + 75}, {17 + 136, grab + 75}},
         {17 + 136, grab + 75},
         {{track, 75}, {track, start}, {settled, start}},
         67},
        {"beyond the lower end, in reach", {{5, 200 + 33}}, {5, 200 + 33}, {{track, lastPosition}, {settled, lastPosition}},
         167},
        {"beyond the lower end, out of reach",
         {{5, 200 + 33}, {5, 200 + 34}},
         {5, 200 + 34},
         {{track, lastPosition}, {track, start}, {settled, start}},
         67},
        {"beyond the upper end, out of reach",
         {{5, -34}, {5, -35}},
         {5, -35},
         {{track, 0}, {track, start}, {settled, start}},
         67},
        {"out and back in",
         {{5, grab + 75}, {-137, grab + 75}, {5, grab - 30}},
         {5, grab - 30},
         {{track, 75}, {track, start}, {track, 12}, {settled, 12}},
         37},
        {"let go out of reach straight from in reach", {{5, grab + 75}}, {-137, grab + 75}, {{track, 75}, {settled, start}},
         142},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setScrollInfo(SIF_POS, 0, 0, start);
        requests.clear();
        thumbReports.clear();
        auto fromBar = [this](POINT point) {
            RECT onScreen = bar().rcScrollBar;
            return POINT{onScreen.left + point.x, onScreen.top + point.y};
        };
        press(fromBar({5, grab}));
        ASSERT_EQ(bar().rgstate[3], STATE_SYSTEM_PRESSED);
        for (POINT move : c.moves)
            moveTo(fromBar(move));
        EXPECT_EQ(bar().xyThumbTop, c.thumbTopBeforeRelease);
        release(fromBar(c.release));
        EXPECT_EQ(thumbReports, c.reports);
        EXPECT_EQ(requests.back(), SB_ENDSCROLL);
        EXPECT_EQ(position(), c.reports.back().second);
    }
}

TEST_F(ScrollBarTest, SetScrollInfoHidesTheBarWhenTheRangeFitsUnlessAskedToDisableIt)
{
    constexpr UINT all = SIF_RANGE | SIF_PAGE | SIF_POS;
    constexpr DWORD hidden = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE;
    const struct {
        const char* name;
        UINT mask;
        int max;
        UINT page;
        bool shown;
        DWORD barState;
        // What WM_SIZE reported, when the client area changed.
        std::vector<int> sized;
    } steps[] = {
        {"a range that fits in a page", all, 9, 10, false, hidden, {217}},
        {"still fits", all, 5, 10, false, hidden, {}},
        {"no longer fits", all, 10, 10, true, 0, {200}},
        {"fits, the bar asked to stay", all | SIF_DISABLENOSCROLL, 9, 10, true, STATE_SYSTEM_UNAVAILABLE, {}},
        {"the position alone leaves it as it is", SIF_POS, 9, 10, true, STATE_SYSTEM_UNAVAILABLE, {}},
        {"fits, the bar not asked to stay", SIF_PAGE, 9, 10, false, hidden, {217}},
        {"the page alone makes it scroll again", SIF_PAGE, 9, 5, true, 0, {200}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        clientWidths.clear();
        setScrollInfo(step.mask, step.max, step.page, 0);
        EXPECT_EQ((GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL) != 0, step.shown);
        EXPECT_EQ(clientWidths, step.sized);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, step.shown ? 200 : 217);
        SCROLLBARINFO shown = bar();
        EXPECT_EQ(shown.rgstate[0], step.barState);
        EXPECT_EQ(shown.rcScrollBar.right - shown.rcScrollBar.left, step.shown ? 17 : 0);
        // A press at the right edge is on the bar while it shows, in the client area once it is hidden.
        EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, winsys::pointParam({210, 100})),
                  step.shown ? HTVSCROLL : HTCLIENT);
        // The bar keeps its values, hidden or not.
        SCROLLINFO kept{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &kept));
        EXPECT_EQ(kept.nMax, step.max);
    }
    // A hidden bar shows no part, and a press there is none on the bar.
    SCROLLBARINFO shown = bar();
    EXPECT_EQ(shown.dxyLineButton, 17);
    setScrollInfo(SIF_PAGE, 9, 10, 0);
    shown = bar();
    EXPECT_EQ(shown.dxyLineButton, 0);
    EXPECT_EQ(shown.xyThumbTop, shown.xyThumbBottom);
    for (DWORD part : shown.rgstate)
        EXPECT_TRUE(part & STATE_SYSTEM_INVISIBLE);
}

TEST_F(ScrollBarTest, ABarHiddenWhileItsThumbIsHeldLetsGo)
{
    SCROLLBARINFO shown = bar();
    press(onBar(shown.xyThumbTop + 2));
    ASSERT_EQ(GetCapture(), window);
    setScrollInfo(SIF_RANGE, 5, 10, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(bar().rgstate[3], STATE_SYSTEM_INVISIBLE);
    // Shown again, nothing is held and a move drags nothing.
    setScrollInfo(SIF_RANGE, 99, 10, 0);
    EXPECT_EQ(bar().rgstate[3], 0u);
    moveTo(onBar(150));
    EXPECT_EQ(position(), 0);
    EXPECT_TRUE(thumbReports.empty());
}

TEST_F(ScrollBarTest, AWindowWithoutABarHasNoneToReportUntilARangeIsSet)
{
    HWND plain = CreateWindowExA(0, "Scrolled", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &info));
    SCROLLBARINFO none{};
    none.cbSize = sizeof none;
    ASSERT_TRUE(GetScrollBarInfo(plain, OBJID_VSCROLL, &none));
    EXPECT_TRUE(none.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    // A range that needs scrolling gives it a bar.
    info = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 20, 10, 0, 0};
    SetScrollInfo(plain, SB_VERT, &info, TRUE);
    EXPECT_TRUE(GetWindowLongA(plain, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(clientWidths.back(), 100 - 17);
    EXPECT_TRUE(GetScrollInfo(plain, SB_VERT, &info));
}

} // namespace
