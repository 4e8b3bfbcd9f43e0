// The list box of the settings dialog with more lines than it shows: keys, typed characters,
// clicks, the wheel and the scroll bar, without a screen.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/points.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace windows_test;

namespace {

// 22 lines; the list shows 10 whole lines of 13 pixels in its 142-pixel client area.
const char16_t* const sizes[] = {
    u"1024 x 768",  u"1152 x 864",  u"1280 x 768",  u"1280 x 800",  u"1280 x 960",  u"1280 x 1024",
    u"1360 x 768",  u"1366 x 768",  u"1400 x 1050", u"1440 x 900",  u"1600 x 900",  u"1600 x 1024",
    u"1600 x 1200", u"1680 x 1050", u"1920 x 1080", u"1920 x 1200", u"2048 x 1152", u"2560 x 1080",
    u"2560 x 1440", u"2560 x 1600", u"3440 x 1440", u"3840 x 2160"};
// The lines are numbered from 0, so 22 is the first index that is not there: LB_SETTOPINDEX
// refuses it, and a line added after the others gets it.
constexpr LRESULT lineCount = 22;
constexpr LRESULT lastTop = 12;
constexpr int lineHeight = 13;

// The LBN_ codes the dialog heard from its list, oldest first. It is global because a dialog
// procedure is a plain function with no access to the fixture, so it outlives each test and has to
// be emptied between them.
std::vector<WORD> notifications;

// Answers TRUE to WM_INITDIALOG, which leaves the first focus to the dialog manager, and FALSE to
// the rest, even to the commands it records, so that default handling goes on.
INT_PTR recordingProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    // The low word of wParam is the control's id and the high word its notification code; commands
    // of the dialog's other controls are left out by the id.
    if (message == WM_COMMAND && LOWORD(wParam) == sampleListId)
        notifications.push_back(HIWORD(wParam));
    return message == WM_INITDIALOG;
}

// Holds the sample dialog with its list filled with the 22 lines and focused. A test places the
// list, posts input, pumps the queue and then reads the selection, the top index, the bar and the
// recorded notifications. Posted input has no effect until it is pumped, so an expectation written
// before the pump sees the old state. The scripted display is a member, so it exists before SetUp
// and until after TearDown.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        // The dialog is created from a template found by its id, so the resources have to be
        // registered before CreateDialogParamA asks for it.
        registerSampleResources();
        notifications.clear();
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
        list = GetDlgItem(dialog, sampleListId);
        for (const char16_t* line : sizes)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        // Taking the focus can itself make a list box notify its parent, so the record is emptied
        // after this call and a test starts with nothing heard.
        SetFocus(list);
        notifications.clear();
    }
    void TearDown() override { windows_test::reset(); }

    // The list as a player left it: a selection and a first line shown.
    void place(LRESULT selection, LRESULT top)
    {
        // The selection goes first because LB_SETCURSEL scrolls the line into view. With place(21,
        // 0) it moves the top to 12 and the next message brings it back to 0; the other way round,
        // a selected line could not be left out of view. A selection of -1 clears it.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
        // LB_SETTOPINDEX answers 0 on success, not the new index. A failed assertion here leaves
        // only this helper; the calling test runs on.
        ASSERT_EQ(SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0), 0);
    }

    // Runs what was posted, as the dialog's loop would.
    void pump() { runQueued(dialog); }

    // One message to the list placed as given, run as the dialog's loop would; the notifications
    // recorded are those it brought.
    void postToPlaced(LRESULT selection, LRESULT top, UINT message, WPARAM wParam)
    {
        place(selection, top);
        // Emptied between placing and posting, so that what is recorded afterwards can come only
        // from the message under test.
        notifications.clear();
        PostMessageA(list, message, wParam, 0);
        pump();
    }

    LRESULT selection() const { return SendMessageA(list, LB_GETCURSEL, 0, 0); }
    LRESULT top() const { return SendMessageA(list, LB_GETTOPINDEX, 0, 0); }

    // The rectangle is in screen coordinates and the thumb's ends are measured from the bar's top.
    // In rgstate, 0 is the bar as a whole, 1 the upper arrow, 2 the track above the thumb, 3 the
    // thumb, 4 the track below it and 5 the lower arrow.
    SCROLLBARINFO bar() const
    {
        SCROLLBARINFO info{};
        // GetScrollBarInfo requires the size to be filled in by the caller before the call.
        info.cbSize = sizeof info;
        // An EXPECT rather than an ASSERT, since a fatal assertion returns without a value and
        // cannot stand in a function that returns one.
        EXPECT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &info));
        return info;
    }

    // A press on the scroll bar at a height from its top, as the display posts it.
    void pressBar(int y)
    {
        SCROLLBARINFO info = bar();
        // Non-client messages carry screen coordinates, so the bar's own rectangle serves without
        // conversion. Five pixels in from the left lies well inside its width of 17.
        LPARAM point = winsys::pointParam({info.rcScrollBar.left + 5, info.rcScrollBar.top + y});
        // Makes sure the point really is on the bar, since the press below names HTVSCROLL itself
        // whatever lies under the point.
        ASSERT_EQ(SendMessageA(list, WM_NCHITTEST, 0, point), HTVSCROLL);
        PostMessageA(list, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTVSCROLL), point);
    }
    // The mouse, still held, at a height from the bar's top, in client coordinates.
    void moveTo(int y, UINT message = WM_MOUSEMOVE)
    {
        // Once the press is taken the mouse messages are client ones, so the height is turned from
        // screen to client coordinates. Only y is taken from the conversion; x stays at 105. The
        // height may lie beyond the bar's 142 pixels, as a held mouse can. Pass WM_LBUTTONUP to
        // let go there.
        SCROLLBARINFO info = bar();
        POINT point{0, info.rcScrollBar.top + y};
        ScreenToClient(list, &point);
        PostMessageA(list, message, MK_LBUTTON, winsys::pointParam({105, point.y}));
    }

    // The pointer at a point of the list's client area, as the screen reports it.
    POINT onScreen(int x, int y) const { return clientPointOnScreen(list, x, y); }
    POINT onLine(LRESULT line) const { return onScreen(10, static_cast<int>(line - top()) * lineHeight + 4); }

    // The qualification is needed: inside the class the plain name finds this member, which hides
    // the helper of the namespace.
    void passTime(int milliseconds) { windows_test::passTime(milliseconds, dialog); }

    HWND dialog = nullptr;
    HWND list = nullptr;
    ScriptedDisplay display;
};

TEST_F(ListBoxTest, KeysAndTypedCharactersMoveTheSelectionAndScrollToIt)
{
    const struct {
        const char* name;
        LRESULT selection;
        LRESULT top;
        UINT message;
        WPARAM key;
        LRESULT expectedSelection;
        LRESULT expectedTop;
    } cases[] = {
        {"Home from the last line", 21, lastTop, WM_KEYDOWN, VK_HOME, 0, 0},
        {"End from the first line", 0, 0, WM_KEYDOWN, VK_END, 21, lastTop},
        {"Up inside the page", 5, 0, WM_KEYDOWN, VK_UP, 4, 0},
        {"Up from the top line shown", 7, 7, WM_KEYDOWN, VK_UP, 6, 6},
        {"Down past the bottom line shown", 9, 0, WM_KEYDOWN, VK_DOWN, 10, 1},
        {"Down without a selection", -1, 4, WM_KEYDOWN, VK_DOWN, 0, 0},
        {"Page Down to the bottom line shown", 3, 0, WM_KEYDOWN, VK_NEXT, 9, 0},
        {"Page Down from the bottom line shown", 9, 0, WM_KEYDOWN, VK_NEXT, 18, 9},
        {"Page Down near the end", 20, lastTop, WM_KEYDOWN, VK_NEXT, 21, lastTop},
        {"Page Up to the top line shown", 15, lastTop, WM_KEYDOWN, VK_PRIOR, 12, lastTop},
        {"Page Up from the top line shown", 12, lastTop, WM_KEYDOWN, VK_PRIOR, 3, 3},
        {"a digit selects the next line beginning with it", 0, 0, WM_CHAR, u'2', 16, 7},
        {"and the next after that", 16, 7, WM_CHAR, u'2', 17, 8},
        {"wrapping round to the first", 21, lastTop, WM_CHAR, u'1', 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        postToPlaced(c.selection, c.top, c.message, c.key);
        EXPECT_EQ(selection(), c.expectedSelection);
        EXPECT_EQ(top(), c.expectedTop);
        // The caret moves with the selection in a list of single selection, also when a typed
        // character moved it.
        EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), c.expectedSelection);
        EXPECT_EQ(notifications, std::vector<WORD>{LBN_SELCHANGE});
    }
}

TEST_F(ListBoxTest, KeysThatChangeNothingNotifyNobody)
{
    const struct {
        LRESULT selection;
        UINT message;
        WPARAM key;
    } cases[] = {{0, WM_KEYDOWN, VK_UP},    {21, WM_KEYDOWN, VK_END},   {21, WM_KEYDOWN, VK_NEXT},
                 {3, WM_CHAR, u'x'},        {-1, WM_KEYDOWN, VK_SPACE}, {-1, WM_KEYDOWN, VK_SHIFT},
                 {-1, WM_KEYDOWN, VK_INSERT}};
    for (const auto& c : cases) {
        postToPlaced(c.selection, 0, c.message, c.key);
        EXPECT_EQ(selection(), c.selection);
        // The cases have no names, so a failure prints the key to tell them apart.
        EXPECT_TRUE(notifications.empty()) << c.key;
    }
}

TEST_F(ListBoxTest, KeysAndLbSetCurSelLandingOnTheSelectedLineScrollItIntoViewWithoutNotifying)
{
    // One more line, the only one that begins with "8".
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"800 x 600"));
    // The added line takes the index that was the count, 22, and with 23 lines the last page
    // begins at 13.
    constexpr LRESULT last = lineCount;
    constexpr LRESULT lastTopNow = lastTop + 1;
    const struct {
        const char* name;
        LRESULT selection;
        LRESULT top;
        UINT message;
        WPARAM wParam;
        LRESULT expectedTop;
    } cases[] = {
        {"Home on the first line, out of view above", 0, 9, WM_KEYDOWN, VK_HOME, 0},
        {"Up on the first line", 0, 9, WM_KEYDOWN, VK_UP, 0},
        {"End on the last line, out of view below", last, 0, WM_KEYDOWN, VK_END, lastTopNow},
        {"Down on the last line", last, 0, WM_KEYDOWN, VK_DOWN, lastTopNow},
        {"a character only the selected line begins with", last, 0, WM_CHAR, u'8', lastTopNow},
        {"LB_SETCURSEL with the selected line, out of view above", 5, 12, LB_SETCURSEL, 5, 5},
        {"LB_SETCURSEL with the selected line, out of view below", 20, 0, LB_SETCURSEL, 20, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        postToPlaced(c.selection, c.top, c.message, c.wParam);
        EXPECT_EQ(selection(), c.selection);
        EXPECT_EQ(top(), c.expectedTop);
        EXPECT_TRUE(notifications.empty());
    }
}

// Each case is checked twice: against the numbers in the table, and against what the vertical key
// does from the same start. The second check catches a difference between the two keys that the
// table would not show.
TEST_F(ListBoxTest, RightAndLeftMoveAsDownAndUpInAListOfOneColumn)
{
    const struct {
        const char* name;
        LRESULT selection;
        LRESULT top;
        WPARAM key;
        // Down for Right, Up for Left.
        WPARAM twin;
        LRESULT expectedSelection;
        LRESULT expectedTop;
        bool notified;
    } cases[] = {
        {"Right from the first line", 0, 0, VK_RIGHT, VK_DOWN, 1, 0, true},
        {"Right from a middle line", 10, 5, VK_RIGHT, VK_DOWN, 11, 5, true},
        {"Right from the bottom line shown", 9, 0, VK_RIGHT, VK_DOWN, 10, 1, true},
        {"Right from the last line", 21, lastTop, VK_RIGHT, VK_DOWN, 21, lastTop, false},
        {"Right without a selection", -1, 4, VK_RIGHT, VK_DOWN, 0, 0, true},
        {"Left from the first line", 0, 0, VK_LEFT, VK_UP, 0, 0, false},
        {"Left from a middle line", 10, 5, VK_LEFT, VK_UP, 9, 5, true},
        {"Left from the top line shown", 7, 7, VK_LEFT, VK_UP, 6, 6, true},
        {"Left from the last line", 21, lastTop, VK_LEFT, VK_UP, 20, lastTop, true},
    };
    struct Outcome {
        LRESULT selection, top;
        std::vector<WORD> notifications;
        bool operator==(const Outcome&) const = default;
    };
    // The parameters hide the fixture's methods of the same names, so the state afterwards is read
    // through this->. Each call places the list anew, which lets the twin start from the same
    // state as the key before it.
    auto outcomeOf = [&](LRESULT selection, LRESULT top, WPARAM key) {
        postToPlaced(selection, top, WM_KEYDOWN, key);
        return Outcome{this->selection(), this->top(), notifications};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = outcomeOf(c.selection, c.top, c.key);
        EXPECT_EQ(outcome.selection, c.expectedSelection);
        EXPECT_EQ(outcome.top, c.expectedTop);
        EXPECT_EQ(outcome.notifications, c.notified ? std::vector<WORD>{LBN_SELCHANGE} : std::vector<WORD>{});
        EXPECT_TRUE(outcome == outcomeOf(c.selection, c.top, c.twin));
    }
}

TEST_F(ListBoxTest, SettingTheSelectionScrollsItIntoViewWithoutNotifying)
{
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 21, 0), 21);
    EXPECT_EQ(top(), lastTop);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(top(), 3);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 8, 0), 8);
    EXPECT_EQ(top(), 3);
    // The top index stops where the last page begins, and refuses a line that is not there.
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 20, 0), 0);
    EXPECT_EQ(top(), lastTop);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, lineCount, 0), LB_ERR);
    EXPECT_EQ(top(), lastTop);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ListBoxTest, WheelAndScrollRequestsMoveTheTopIndexAndNeverTheSelection)
{
    // The distance is signed and travels in the high word; the cast to WORD keeps its bits, so a
    // negative turn does not spill into other bits of wParam. A notch is 120 and scrolls three
    // lines.
    auto wheel = [](short delta) { return MAKEWPARAM(0, static_cast<WORD>(delta)); };
    const struct {
        const char* name;
        LRESULT top;
        // A list of messages, since two half notches of 60 have to be handled one after the other
        // to show that the remainder is kept between them.
        std::vector<std::pair<UINT, WPARAM>> messages;
        LRESULT expectedTop;
    } cases[] = {
        {"a notch away from the player: three lines up", lastTop, {{WM_MOUSEWHEEL, wheel(120)}}, 9},
        {"a notch towards the player: three lines down", 0, {{WM_MOUSEWHEEL, wheel(-120)}}, 3},
        {"half notches add up", 0, {{WM_MOUSEWHEEL, wheel(-60)}, {WM_MOUSEWHEEL, wheel(-60)}}, 3},
        {"the wheel stops at the first line", 4, {{WM_MOUSEWHEEL, wheel(5 * 120)}}, 0},
        {"and at the last page", 10, {{WM_MOUSEWHEEL, wheel(-120)}}, lastTop},
        {"line up", 5, {{WM_VSCROLL, SB_LINEUP}}, 4},
        {"line down", 5, {{WM_VSCROLL, SB_LINEDOWN}}, 6},
        {"line down at the end", lastTop, {{WM_VSCROLL, SB_LINEDOWN}}, lastTop},
        {"page up", lastTop, {{WM_VSCROLL, SB_PAGEUP}}, 2},
        {"page down", 0, {{WM_VSCROLL, SB_PAGEDOWN}}, 10},
        {"thumb track", 0, {{WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7)}}, 7},
        {"thumb position", 0, {{WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 11)}}, 11},
        {"top", 9, {{WM_VSCROLL, SB_TOP}}, 0},
        {"bottom", 0, {{WM_VSCROLL, SB_BOTTOM}}, lastTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(21, c.top);
        notifications.clear();
        for (const auto& [message, wParam] : c.messages)
            PostMessageA(list, message, wParam, 0);
        pump();
        EXPECT_EQ(top(), c.expectedTop);
        EXPECT_EQ(selection(), 21);
        EXPECT_TRUE(notifications.empty());
    }
}

TEST_F(ListBoxTest, WheelOverAnotherControlScrollsNothing)
{
    // From the last page a notch away from the player has room to move the list, to 9, so an
    // unchanged top index means that the list did not take the wheel.
    place(21, lastTop);
    PostMessageA(GetDlgItem(dialog, sampleCursorCheckId), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    pump();
    EXPECT_EQ(top(), lastTop);
}

TEST_F(ListBoxTest, TheScrollBarShowsTheVisibleShareAndWhereItIs)
{
    // Filled with -1 where that cannot be a right answer, so a field the call leaves alone shows
    // up in the expectations.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 0, -1, -1};
    place(21, lastTop);
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    // The range is inclusive and ends at the last line, not at the last top index. The largest
    // position follows from the page: 21 - 10 + 1 = 12.
    EXPECT_EQ(info.nMax, 21);
    EXPECT_EQ(info.nPage, 10u);
    EXPECT_EQ(info.nPos, lastTop);

    // A bar of 142 pixels right of the client area: arrows of 17, a track of 108 with a
    // thumb of 108 * 10 / 22 = 49 pixels that travels 59.
    RECT window;
    GetWindowRect(list, &window);
    SCROLLBARINFO shown = bar();
    // The bar lies inside the list's border of one pixel.
    EXPECT_EQ(shown.rcScrollBar.right, window.right - 1);
    EXPECT_EQ(shown.rcScrollBar.right - shown.rcScrollBar.left, 17);
    EXPECT_EQ(shown.rcScrollBar.bottom - shown.rcScrollBar.top, 142);
    EXPECT_EQ(shown.dxyLineButton, 17);
    EXPECT_EQ(shown.xyThumbTop, 17 + 59);
    EXPECT_EQ(shown.xyThumbBottom, 17 + 59 + 49);
    EXPECT_EQ(shown.rgstate[0], 0u);
    place(21, 6);
    // The thumb's travel is shared among the 12 top indexes in whole pixels: 59 * 6 / 12 is 29, so
    // the thumb begins at 46.
    EXPECT_EQ(bar().xyThumbTop, 17 + 59 * 6 / 12);

    // Lines that all fit hide the bar: this list has no LBS_DISABLENOSCROLL.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 4; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sizes[i]));
    shown = bar();
    EXPECT_TRUE(shown.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    // A hidden bar has no thumb, which shows as two equal ends.
    EXPECT_EQ(shown.xyThumbTop, shown.xyThumbBottom);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
}

// The heights follow from the bar's layout. With the top at 12 the thumb covers 76 to 125, so 20
// is on the track above it; with the top at 0 it covers 17 to 66, so 123 is on the track below it,
// just before the lower arrow at 125. The track scrolls a whole page of 10 lines, an arrow one
// line.
TEST_F(ListBoxTest, TheMouseOnTheScrollBarScrolls)
{
    const struct {
        const char* name;
        LRESULT top;
        int pressAt;
        LRESULT expectedTop;
    } cases[] = {
        {"the upper arrow", 5, 8, 4},
        {"the lower arrow", 5, 142 - 8, 6},
        {"the track above the thumb", lastTop, 20, 2},
        {"the track below the thumb", 0, 140 - 17, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(21, c.top);
        pressBar(c.pressAt);
        pump();
        EXPECT_EQ(top(), c.expectedTop);
        // One of the two arrows or the two stretches of track has to show as pressed; index 3, the
        // thumb, is left out because no case presses it.
        EXPECT_NE(bar().rgstate[1] | bar().rgstate[2] | bar().rgstate[4] | bar().rgstate[5], 0u);
        // Letting go ends the press before the next case places the list, and must not scroll once
        // more.
        moveTo(c.pressAt, WM_LBUTTONUP);
        pump();
        EXPECT_EQ(top(), c.expectedTop);
        EXPECT_EQ(selection(), 21);
    }
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ListBoxTest, DraggingTheThumbScrollsAsItGoes)
{
    place(21, 0);
    // Taken 10 pixels below its top, at 17; each 59 / 12 pixels of travel is a line.
    pressBar(17 + 10);
    pump();
    EXPECT_EQ(bar().rgstate[3], STATE_SYSTEM_PRESSED);
    // 25 pixels of travel are 25 * 12 / 59, so five whole lines.
    moveTo(17 + 10 + 25);
    pump();
    EXPECT_EQ(top(), 5);
    // The thumb stands where its line puts it, not where the pointer holds it: 17 + 24 = 41, a
    // pixel short of the 42 that the pointer's travel would give.
    EXPECT_EQ(bar().xyThumbTop, 17 + 59 * 5 / 12);
    // Past the end of the bar, still within the pointer's reach (two bar widths): the last page.
    moveTo(142 + 30);
    pump();
    EXPECT_EQ(top(), lastTop);
    // Far past it the thumb, and the list with it, go back to where the drag began.
    moveTo(400);
    pump();
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(bar().xyThumbTop, 17);
    // Back in reach they follow the pointer again; let go far off, they stay where they began.
    moveTo(17 + 10 + 25);
    pump();
    EXPECT_EQ(top(), 5);
    moveTo(400, WM_LBUTTONUP);
    pump();
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(bar().rgstate[3], 0u);
    // Moves after the release drag nothing.
    moveTo(17 + 10 + 25);
    pump();
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(selection(), 21);
}

TEST_F(ListBoxTest, AClickAfterScrollingSelectsTheLineUnderTheMouse)
{
    place(21, lastTop);
    PostMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * 120), 0);
    pump();
    ASSERT_EQ(top(), 6);
    click(list, 10, 2 * lineHeight + 4);
    pump();
    EXPECT_EQ(selection(), 8);
    EXPECT_EQ(top(), 6);
    EXPECT_EQ(notifications, std::vector<WORD>{LBN_SELCHANGE});
}

} // namespace

namespace {

TEST_F(ListBoxTest, ADragSelectsTheLineUnderThePointerAndTheParentHearsOnceItLetsGo)
{
    place(0, 0);
    notifications.clear();
    winsys::postMousePress(list, false, onLine(0));
    pump();
    // With the capture the list goes on receiving the mouse outside its own area, which the rest
    // of the drag depends on.
    EXPECT_EQ(GetCapture(), list);
    for (LRESULT line : {1, 2, 4}) {
        winsys::postMouseMove(list, onLine(line));
        pump();
        EXPECT_EQ(selection(), line);
        EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), line);
    }
    // Off to the side of the list, the line at the pointer's height.
    winsys::postMouseMove(list, onScreen(-40, 3 * lineHeight + 4));
    pump();
    EXPECT_EQ(selection(), 3);
    EXPECT_TRUE(notifications.empty());
    winsys::postMouseRelease(list, onScreen(-40, 3 * lineHeight + 4));
    pump();
    // One notification for the whole drag, though the selection passed over four lines: the parent
    // hears of the result, not of the way there.
    EXPECT_EQ(notifications, std::vector<WORD>{LBN_SELCHANGE});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(top(), 0);

    // A click on the line that is selected changes nothing, and says nothing.
    notifications.clear();
    click(list, 10, 3 * lineHeight + 4);
    pump();
    EXPECT_EQ(selection(), 3);
    EXPECT_TRUE(notifications.empty());
}

// The first move past an edge scrolls at once and each 50 milliseconds after that scrolls another
// line. Below, the selection is the bottom line shown, top + 9; above, it is the top line itself.
TEST_F(ListBoxTest, PastAnEdgeADragScrollsALineEachIntervalAndSelectsTheLineAtThatEdge)
{
    advanceClock(0);
    const struct {
        const char* name;
        LRESULT top;
        LRESULT pressed;
        int pointerY;
        // Top index and selection at once, after one interval and at the end.
        std::pair<LRESULT, LRESULT> atOnce, afterOne, atTheEnd;
    } cases[] = {
        {"below", 0, 2, 142 + 20, {1, 10}, {2, 11}, {lastTop, 21}},
        {"above", lastTop, 17, -10, {11, 11}, {10, 10}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.pressed, c.top);
        notifications.clear();
        winsys::postMousePress(list, false, onLine(c.pressed));
        pump();
        winsys::postMouseMove(list, onScreen(10, c.pointerY));
        pump();
        EXPECT_EQ(std::pair(top(), selection()), c.atOnce);
        // One millisecond short of the interval nothing may move; the next one completes it.
        passTime(49);
        EXPECT_EQ(std::pair(top(), selection()), c.atOnce);
        passTime(1);
        EXPECT_EQ(std::pair(top(), selection()), c.afterOne);
        // Twenty intervals for the ten lines left, so the list also has to stop at its end instead
        // of running on.
        passTime(20 * 50);
        EXPECT_EQ(std::pair(top(), selection()), c.atTheEnd);
        EXPECT_TRUE(notifications.empty());
        winsys::postMouseRelease(list, onScreen(10, c.pointerY));
        pump();
        EXPECT_EQ(notifications, std::vector<WORD>{LBN_SELCHANGE});
    }
}

TEST_F(ListBoxTest, BackOnTheLinesTheDragStopsScrolling)
{
    advanceClock(0);
    place(5, 0);
    winsys::postMousePress(list, false, onLine(5));
    winsys::postMouseMove(list, onScreen(10, 142 + 5));
    pump();
    passTime(2 * 50);
    // One line at once for the move past the edge and one for each of the two intervals.
    ASSERT_EQ(top(), 3);
    winsys::postMouseMove(list, onScreen(10, 3 * lineHeight + 4));
    pump();
    EXPECT_EQ(selection(), 6);
    passTime(500);
    EXPECT_EQ(top(), 3);
    EXPECT_EQ(selection(), 6);
    // A capture taken away ends the drag; the parent hears of the line it chose.
    notifications.clear();
    // The loss of capture is told to the window during this call, so the notification is expected
    // without pumping the queue.
    ReleaseCapture();
    EXPECT_EQ(notifications, std::vector<WORD>{LBN_SELCHANGE});
    winsys::postMouseMove(list, onScreen(10, 142 + 5));
    pump();
    passTime(500);
    EXPECT_EQ(top(), 3);
}

TEST_F(ListBoxTest, TheScrollBarsLowerArrowHeldShowsTheEndOfTheList)
{
    advanceClock(0);
    place(0, 0);
    pressBar(142 - 8);
    pump();
    // Time for a first delay of 250 milliseconds and twenty repeats of 50, more than the 11 lines
    // that remain after the press has scrolled one. The list has to stay at its last page for the
    // rest.
    passTime(250 + 20 * 50);
    EXPECT_EQ(top(), lastTop);
    EXPECT_EQ(selection(), 0);
    moveTo(142 - 8, WM_LBUTTONUP);
    pump();
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
