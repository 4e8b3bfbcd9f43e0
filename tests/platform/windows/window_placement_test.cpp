// A window moved, minimized and restored by the screen (the window manager) and by the program: the
// messages in Windows' order, the rectangle, the activation and the focus, and whether the display
// is asked to move the window.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/points.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <vector>

using namespace windows_test;

namespace {

// A message the dialog heard of its place, size or activation. For WM_WINDOWPOSCHANGED: the
// SWP_NOMOVE and SWP_NOSIZE flags and the place, packed as WM_MOVE packs it.
struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << std::hex << "{0x" << heard.message << ", 0x" << heard.wParam << ", 0x" << heard.lParam << "}";
}

std::vector<Heard> heard;

INT_PTR placementRecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        heard.push_back({message, position->flags & (SWP_NOMOVE | SWP_NOSIZE),
                         winsys::pointParam({position->x, position->y})});
    } else if (message == WM_MOVE || message == WM_SIZE || message == WM_ACTIVATE) {
        heard.push_back({message, wParam, lParam});
    }
    return message == WM_INITDIALOG;
}

// The sample dialog, 368 x 384 pixels with its frame, opens at the screen's top-left corner; its
// client area, 362 x 358, is 3 pixels in from the frame's left and 23 down from its top.
constexpr LPARAM clientSize = MAKELPARAM(362, 358);
constexpr std::array<LONG, 4> openedAt{0, 0, 368, 384};

Heard positionChanged(UINT unchanged, POINT place)
{
    return {WM_WINDOWPOSCHANGED, unchanged, winsys::pointParam(place)};
}
Heard moved(POINT clientOrigin)
{
    return {WM_MOVE, 0, winsys::pointParam(clientOrigin)};
}
Heard sized(WPARAM kind)
{
    return {WM_SIZE, kind, clientSize};
}
const Heard deactivatedMinimized{WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, TRUE), 0};
const Heard activated{WM_ACTIVATE, WA_ACTIVE, 0};

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, placementRecordingProc, 0);
        ASSERT_NE(dialog, nullptr);
        SetFocus(GetDlgItem(dialog, sampleCursorCheckId));
        heard.clear();
        display.changes.clear();
    }
    void TearDown() override { windows_test::reset(); }

    // The dialog's rectangle: left, top, right, bottom.
    std::array<LONG, 4> rect() const
    {
        RECT now{};
        GetWindowRect(dialog, &now);
        return {now.left, now.top, now.right, now.bottom};
    }
    // How often the display was asked to show a change of the dialog's place.
    long placeChangesShown() const
    {
        return std::count(display.changes.begin(), display.changes.end(),
                          std::pair(dialog, winsys::WindowChange::Geometry));
    }

    HWND dialog = nullptr;
    ScriptedDisplay display;
};

TEST_F(WindowPlacementTest, TheScreensMovesMinimizesAndRestoresReachTheWindowInOrder)
{
    using winsys::postWindowMinimized;
    using winsys::postWindowMoved;
    struct Case {
        const char* name;
        std::function<void(HWND)> screen;
        std::vector<Heard> messages;
        std::array<LONG, 4> rect;
        bool iconic;
        // Whether the dialog is active at the end, with the focus back on the control that had it.
        bool active;
    };
    const Case cases[] = {
        {"moved", [](HWND d) { postWindowMoved(d, {200, 150}); },
         {positionChanged(SWP_NOSIZE, {200, 150}), moved({203, 173})}, {200, 150, 568, 534}, false, true},
        {"moved where it is", [](HWND d) { postWindowMoved(d, {0, 0}); }, {}, openedAt, false, true},
        {"minimized", [](HWND d) { postWindowMinimized(d, true); },
         {positionChanged(SWP_NOMOVE, {0, 0}), sized(SIZE_MINIMIZED), deactivatedMinimized}, openedAt, true, false},
        {"minimized twice",
         [](HWND d) {
             postWindowMinimized(d, true);
             postWindowMinimized(d, true);
         },
         {positionChanged(SWP_NOMOVE, {0, 0}), sized(SIZE_MINIMIZED), deactivatedMinimized}, openedAt, true, false},
        {"minimized, then restored",
         [](HWND d) {
             postWindowMinimized(d, true);
             postWindowMinimized(d, false);
         },
         {positionChanged(SWP_NOMOVE, {0, 0}), sized(SIZE_MINIMIZED), deactivatedMinimized,
          positionChanged(SWP_NOMOVE, {0, 0}), sized(SIZE_RESTORED), activated},
         openedAt, false, true},
        // As the screen reports them: the window's activation follows its minimize and its restore.
        {"minimized and deactivated, then restored and activated",
         [](HWND d) {
             postWindowMinimized(d, true);
             winsys::postWindowDeactivated(d, false);
             postWindowMinimized(d, false);
             winsys::postWindowActivated(d, WA_ACTIVE, std::nullopt);
         },
         {positionChanged(SWP_NOMOVE, {0, 0}), sized(SIZE_MINIMIZED), deactivatedMinimized,
          positionChanged(SWP_NOMOVE, {0, 0}), sized(SIZE_RESTORED), activated},
         openedAt, false, true},
        {"minimized, moved, then restored",
         [](HWND d) {
             postWindowMinimized(d, true);
             postWindowMoved(d, {40, 30});
             postWindowMinimized(d, false);
         },
         {positionChanged(SWP_NOMOVE, {0, 0}), sized(SIZE_MINIMIZED), deactivatedMinimized,
          positionChanged(SWP_NOSIZE, {40, 30}), moved({43, 53}), positionChanged(SWP_NOMOVE, {40, 30}),
          sized(SIZE_RESTORED), activated},
         {40, 30, 408, 414}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.screen(dialog);
        // Nothing changes before the program takes the input that came before.
        EXPECT_TRUE(heard.empty());
        runQueued(dialog);
        EXPECT_EQ(heard, c.messages);
        EXPECT_EQ(rect(), c.rect);
        EXPECT_EQ(IsIconic(dialog), c.iconic);
        EXPECT_EQ(GetActiveWindow(), c.active ? dialog : nullptr);
        EXPECT_EQ(GetFocus(), c.active ? GetDlgItem(dialog, sampleCursorCheckId) : nullptr);
        // The screen shows the window where it put it already: the display is asked to move nothing.
        EXPECT_EQ(placeChangesShown(), 0);
        TearDown();
    }
}

TEST_F(WindowPlacementTest, TheProgramsOwnMoveAndMinimizeAreShownByTheDisplay)
{
    SetWindowPos(dialog, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(heard, (std::vector<Heard>{positionChanged(SWP_NOSIZE, {200, 150}), moved({203, 173})}));
    EXPECT_EQ(rect(), (std::array<LONG, 4>{200, 150, 568, 534}));
    EXPECT_EQ(placeChangesShown(), 1);
    heard.clear();
    ShowWindow(dialog, SW_MINIMIZE);
    ShowWindow(dialog, SW_RESTORE);
    const std::vector<Heard> expected{positionChanged(SWP_NOMOVE, {200, 150}), sized(SIZE_MINIMIZED),
                                      deactivatedMinimized, positionChanged(SWP_NOMOVE, {200, 150}),
                                      sized(SIZE_RESTORED), activated};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(placeChangesShown(), 3);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, sampleCursorCheckId));
}

} // namespace
