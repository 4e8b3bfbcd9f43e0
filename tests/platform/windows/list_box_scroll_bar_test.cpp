// A list box's scroll bar as the list's style asks: hidden while every line fits, the lines then
// taking its width, or with LBS_DISABLENOSCROLL shown and disabled; back when the lines no longer
// fit, because lines came or the list was made smaller. A list made without a bar never shows one.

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

// The sample dialog's lines are 13 pixels high. A list of 120 x 80 pixels with a border of 1
// shows 6 whole lines in its client area of 78; the client area is 118 wide without the bar,
// 101 with it.
constexpr int lineHeight = 13;
constexpr int listWidth = 120;
constexpr int listHeight = 80;
constexpr LONG wideClient = 118;
constexpr LONG narrowClient = 101;

enum class Bar { Hidden, Disabled, Enabled };

struct Kind {
    const char* name;
    DWORD style;
};
const Kind kinds[] = {
    {"with a scroll bar", WS_VSCROLL},
    {"with a scroll bar and LBS_DISABLENOSCROLL", WS_VSCROLL | LBS_DISABLENOSCROLL},
    {"without a scroll bar", 0},
};
constexpr int kindCount = static_cast<int>(std::size(kinds));
constexpr int firstListId = 2001;

// The lists whose LBN_SELCHANGE the dialog heard, by id.
std::vector<int> selectionChanges;

INT_PTR recordingProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE)
        selectionChanges.push_back(LOWORD(wParam));
    return message == WM_INITDIALOG;
}

void addLines(HWND list, int lines)
{
    for (int line = 0; line < lines; ++line) {
        std::u16string text = u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + line));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

class ListBoxScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
        selectionChanges.clear();
        advanceClock(0);
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
        for (int kind = 0; kind < kindCount; ++kind) {
            DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | kinds[kind].style;
            lists[kind] = CreateWindowExA(0, "LISTBOX", "", style, 10, 10, listWidth, listHeight, dialog,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstListId + kind)), nullptr,
                                          nullptr);
            ASSERT_NE(lists[kind], nullptr);
        }
    }
    void TearDown() override { windows_test::reset(); }

    // The bar as the list shows it: its style, GetScrollBarInfo and the client area.
    static void expectBar(HWND list, Bar expected)
    {
        bool shown = expected != Bar::Hidden;
        EXPECT_EQ((GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0, shown);
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &info));
        const DWORD states[] = {STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE, 0};
        EXPECT_EQ(info.rgstate[0], states[static_cast<int>(expected)]);
        RECT client;
        GetClientRect(list, &client);
        EXPECT_EQ(client.right, shown ? narrowClient : wideClient);
    }

    // A click where the bar is or was, at the first line's height: on a hidden bar's place it
    // reaches the first line shown and selects it; on a bar shown it is a press on the upper arrow.
    void expectClickWhereTheBarWas(HWND list, Bar expected)
    {
        RECT outer;
        GetWindowRect(list, &outer);
        POINT point{outer.right - 1 - 8, outer.top + 1 + 4};
        bool reachesTheLines = expected == Bar::Hidden;
        EXPECT_EQ(SendMessageA(list, WM_NCHITTEST, 0, winsys::pointParam(point)),
                  reachesTheLines ? HTCLIENT : HTVSCROLL);
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        selectionChanges.clear();
        LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
        bool selects = reachesTheLines && SendMessageA(list, LB_GETCOUNT, 0, 0) > 0;
        winsys::postMousePress(list, false, point);
        winsys::postMouseRelease(list, point);
        runQueued(dialog);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), selects ? top : LB_ERR);
        EXPECT_EQ(selectionChanges, selects ? std::vector<int>{GetDlgCtrlID(list)} : std::vector<int>{});
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top);
    }

    HWND dialog = nullptr;
    HWND lists[kindCount] = {};
    ScriptedDisplay display;
};

TEST_F(ListBoxScrollBarTest, TheBarIsHiddenOrDisabledWhileTheLinesFitAndShownWhenTheyDoNot)
{
    const struct {
        const char* name;
        std::function<void(HWND)> change;
        // For each kind of list, in the order of kinds.
        Bar expected[kindCount];
    } steps[] = {
        {"made empty", [](HWND) {}, {Bar::Hidden, Bar::Disabled, Bar::Hidden}},
        {"six lines, all fitting", [](HWND list) { addLines(list, 6); }, {Bar::Hidden, Bar::Disabled, Bar::Hidden}},
        {"made a line shorter",
         [](HWND list) {
             SetWindowPos(list, nullptr, 0, 0, listWidth, listHeight - lineHeight, SWP_NOMOVE | SWP_NOZORDER);
         },
         {Bar::Enabled, Bar::Enabled, Bar::Hidden}},
        {"made as tall again", [](HWND list) { MoveWindow(list, 10, 10, listWidth, listHeight, TRUE); },
         {Bar::Hidden, Bar::Disabled, Bar::Hidden}},
        {"a seventh line", [](HWND list) { addLines(list, 1); }, {Bar::Enabled, Bar::Enabled, Bar::Hidden}},
        {"emptied", [](HWND list) { SendMessageA(list, LB_RESETCONTENT, 0, 0); },
         {Bar::Hidden, Bar::Disabled, Bar::Hidden}},
    };
    for (const auto& step : steps) {
        for (int kind = 0; kind < kindCount; ++kind) {
            SCOPED_TRACE(std::string(step.name) + ", " + kinds[kind].name);
            step.change(lists[kind]);
            expectBar(lists[kind], step.expected[kind]);
            expectClickWhereTheBarWas(lists[kind], step.expected[kind]);
        }
    }
}

TEST_F(ListBoxScrollBarTest, AListOfAnotherHeightKeepsItsTopIndexWhereItShowsTheMostLines)
{
    HWND list = lists[0];
    addLines(list, 22);
    SendMessageA(list, LB_SETTOPINDEX, 21, 0);
    ASSERT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 22 - 6);
    const struct {
        const char* name;
        int lines;
        LRESULT top;
        Bar bar;
    } heights[] = {
        {"three lines taller: the last line stays at the bottom", 9, 22 - 9, Bar::Enabled},
        {"tall enough for every line", 22, 0, Bar::Hidden},
        {"short again", 6, 0, Bar::Enabled},
    };
    for (const auto& height : heights) {
        SCOPED_TRACE(height.name);
        MoveWindow(list, 10, 10, listWidth, height.lines * lineHeight + 2, TRUE);
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), height.top);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
        EXPECT_EQ(info.nPage, static_cast<UINT>(height.lines));
        EXPECT_EQ(info.nPos, height.top);
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
        EXPECT_EQ((bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0, height.bar == Bar::Hidden);
    }
}

} // namespace
