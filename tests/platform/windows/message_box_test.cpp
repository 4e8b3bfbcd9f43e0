#include "platform/windows/common_controls.h"
#include "platform/windows/message_box.h"
#include "platform/windows/messages.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, TestHookAnswersWithWhatWasAsked)
{
    std::string seen;
    UINT seenType = 0;
    windows_test::answerMessageBoxes([&](HWND, std::string_view text, std::string_view caption, UINT type) {
        seen = std::string(caption) + "|" + std::string(text);
        seenType = type;
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Not enough memory.\n\nGame will now exit.", "", MB_ICONERROR), IDCANCEL);
    EXPECT_EQ(seen, "|Not enough memory.\n\nGame will now exit.");
    EXPECT_EQ(seenType, MB_ICONERROR);
    windows_test::reset();
}

TEST(MessageBox, DisplayShowsItWhenNoHookIsSet)
{
    windows_test::ScriptedDisplay display;
    EXPECT_EQ(MessageBoxA(nullptr, "text", "title", MB_ICONWARNING), IDOK);
    EXPECT_EQ(display.boxes, std::vector<std::string>{"title|text"});
}

TEST(MessageBox, WithoutAScreenItGoesToStandardError)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Could not load required media.", "Ravod", MB_ICONERROR), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ravod: Could not load required media.\n");
}

TEST(CommonControls, InitialisationChecksTheStructureSize)
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    EXPECT_EQ(sizeof(INITCOMMONCONTROLSEX), 8u);
    EXPECT_TRUE(InitCommonControlsEx(&init));
    init.dwSize = 4;
    EXPECT_FALSE(InitCommonControlsEx(&init));
}

} // namespace
