/*
 * Drives plain captioned windows through the window system's calls, from creation through styles,
 * placement, messages and icons to closing. SetUp resets the system and registers one class, so a
 * test starts with no window and makes its own with createCaptionWindow. The class's procedure
 * notes each message in a shared list, then hands it to DefWindowProcA, so the tests see both what
 * arrives and what the default handling does. WM_CREATE alone gets its answer from a shared
 * variable, which has to be set before the window is created.
 */
#include "platform/windows/gdi.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT> received;
// Zero lets a creation go on; -1 makes CreateWindowExA destroy the window and return null.
LRESULT createAnswer = 0;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back(message);
    if (message == WM_CREATE)
        return createAnswer;
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        // Cleared after the reset, so that nothing heard before this point counts towards the
        // test.
        received.clear();
        createAnswer = 0;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = recordingProc;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "D3D Window";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    void TearDown() override { windows_test::reset(); }

    static HWND createCaptionWindow()
    {
        RECT rect{0, 0, 1024, 768};
        // The rectangle grows outwards from the client area, so its left and top can turn
        // negative. The window's width is therefore right minus left, not right alone.
        AdjustWindowRect(&rect, WS_CAPTION, FALSE);
        return CreateWindowExA(WS_EX_APPWINDOW, "D3D Window", "Ravod", WS_CAPTION, 0, 0, rect.right - rect.left,
                               rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    }
};

TEST_F(WindowTest, GrownWindowHasTheRequestedClientArea)
{
    HWND window = createCaptionWindow();
    ASSERT_NE(window, nullptr);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    EXPECT_FALSE(IsWindowVisible(window));
    // Windows itself sends other messages, such as WM_NCCREATE, ahead of this one; here WM_CREATE
    // has to be the first the procedure hears.
    EXPECT_EQ(received.front(), WM_CREATE);
}

TEST_F(WindowTest, HandlesAndCursorFitInThirtyTwoBits)
{
    HWND window = createCaptionWindow();
    auto value = reinterpret_cast<std::uintptr_t>(window);
    // GetClassLongA returns 32 bits even in a 64-bit program, so a handle must survive being cut
    // to a DWORD and widened again. With the top bit clear it survives a signed LONG too.
    EXPECT_LT(value, 0x80000000u);
    DWORD cursor = GetClassLongA(window, GCL_HCURSOR);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(cursor)), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(WindowTest, StyleAndMenuChangesForFullScreenAndBack)
{
    HWND window = createCaptionWindow();
    LONG saved = GetWindowLongA(window, GWL_STYLE);
    EXPECT_EQ(static_cast<DWORD>(saved), WS_CAPTION);
    auto menu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0x1234));
    ASSERT_TRUE(SetMenu(window, menu));
    // The call returns the style it replaces. WS_VISIBLE in the new style is enough to show the
    // window, with no ShowWindow.
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE)), saved);
    EXPECT_EQ(GetMenu(window), menu);
    SetMenu(window, nullptr);
    RECT client;
    GetClientRect(window, &client);
    // A pop-up has no frame: the whole window is client area.
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(client.right, outer.right - outer.left);
    EXPECT_EQ(client.bottom, outer.bottom - outer.top);
    EXPECT_TRUE(IsWindowVisible(window));
    SetWindowLongA(window, GWL_STYLE, saved);
    SetMenu(window, menu);
    EXPECT_EQ(GetMenu(window), menu);
}

TEST_F(WindowTest, PositionSizeAndTopmostState)
{
    HWND window = createCaptionWindow();
    ASSERT_TRUE(SetWindowPos(window, HWND_TOPMOST, 10, 20, 300, 200, 0));
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The size here is a width and a height, so the right edge is 40 + 400 = 440 and the bottom 50
    // + 300 = 350.
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 40, 50, 400, 300, SWP_SHOWWINDOW));
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right, 440);
    EXPECT_EQ(rect.bottom, 350);
    ASSERT_TRUE(MoveWindow(window, 5, 6, 400, 300, TRUE));
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.bottom, 306);
    EXPECT_FALSE(MoveWindow(nullptr, 0, 0, 1, 1, TRUE));
}

TEST_F(WindowTest, SentMessagesRunAtOncePostedOnesWaitForTheLoop)
{
    HWND window = createCaptionWindow();
    received.clear();
    SendMessageA(window, WM_PAINT, 0, 0);
    // The whole list is compared: the default handling of WM_PAINT must send this window nothing
    // further.
    EXPECT_EQ(received, std::vector<UINT>{WM_PAINT});
    PostMessageA(window, WM_USER + 7, 0, 0);
    EXPECT_EQ(received.size(), 1u);
    MSG message;
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    DispatchMessageA(&message);
    EXPECT_EQ(received.back(), WM_USER + 7);
    // With no display and nothing queued, nothing can ever arrive.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), -1);
    // Quitting gives 0 with the exit code in wParam, unlike the -1 above, which a loop testing
    // only for nonzero would take for a message.
    PostQuitMessage(3);
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowTest, CloseDestroysAPlainWindow)
{
    HWND window = createCaptionWindow();
    // The recording procedure passes the command on, and the default handling carries it through
    // to the window's destruction. Queries on the dead handle then fail with 0 or FALSE.
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), 0);
    EXPECT_FALSE(GetClientRect(window, nullptr));
}

TEST_F(WindowTest, MinimiseAndRestore)
{
    HWND window = createCaptionWindow();
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(window));
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window));
}

TEST_F(WindowTest, FailedCreationLeavesNoWindow)
{
    createAnswer = -1;
    EXPECT_EQ(createCaptionWindow(), nullptr);
    // This creation fails earlier, for want of a registered class, whatever createAnswer holds.
    EXPECT_EQ(CreateWindowExA(0, "No Such Class", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, IconsSetOnAWindowComeBack)
{
    HWND window = createCaptionWindow();
    HICON icon = LoadCursor(nullptr, IDC_ARROW);
    // WM_SETICON answers with the icon it replaces, so the first one gives 0. The big and the
    // small icon are kept apart: setting one leaves the other empty.
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), 0);
}

} // namespace
