// The framework's message boxes: texts, icons, the closing of the window and the one fatal box.

#include "d3dapp/error_messages.h"
#include "tests/d3dapp/framework_fixture.h"

#include "platform/windows/message_box.h"
#include "platform/windows/messages.h"

using namespace framework_testing;

namespace {

// Shared by the table and the fatal box test, so both expect the same words for a code without a
// text of its own.
constexpr const char* genericText = "Generic application error. Enable\ndebug output for detailed information.";

struct TextCase {
    HRESULT code;
    const char* text;
};

class ErrorMessageTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorMessageTexts, TextOfCode)
{
    EXPECT_STREQ(errorMessageText(GetParam().code), GetParam().text);
}

// Different codes may share a text: 0x80070002 reads like appErrMediaNotFound, while 0x82000002
// and 0x82000008 get the same generic text as E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorMessageTexts,
    testing::Values(TextCase{appErrNoCompatibleDevices, "Could not find any compatible Direct3D\ndevices."},
                    TextCase{appErrNoDesktopHal, "This game requires functionality that is\nnot available on your "
                                                 "Direct3D hardware\naccelerator with the current desktop display\n"
                                                 "settings.\n"},
                    TextCase{appErrMediaNotFound, "Could not load required media."},
                    TextCase{static_cast<HRESULT>(0x80070002u), "Could not load required media."},
                    TextCase{E_OUTOFMEMORY, "Not enough memory."},
                    TextCase{static_cast<HRESULT>(0x8876017Cu), "Not enough video memory."},
                    TextCase{static_cast<HRESULT>(0x82000002u), genericText},
                    TextCase{static_cast<HRESULT>(0x82000008u), genericText},
                    TextCase{E_FAIL, genericText}));

class ShowError : public FrameworkTest {};

TEST_F(ShowError, WarningShowsTheTextAloneAndClosesNothing)
{
    ScopedCVar title(g_cvarWndTitle, "Zorvan");
    // This local object hides the fixture's member app. Showing a box needs no device, so no
    // adapters are set up.
    TestApplication app;
    app.window = makeWindow();

    // The code passed in comes back unchanged, so a caller can report an error and return it in
    // one statement.
    EXPECT_EQ(app.showError(appErrNullRefDevice, reportWarning), appErrNullRefDevice);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, errorMessageText(appErrNullRefDevice));
    EXPECT_EQ(boxes[0].caption, "Zorvan");
    EXPECT_EQ(boxes[0].type, MB_ICONWARNING);
    // The application does have a window, so the missing WM_CLOSE is due to the kind of report.
    // The flag stays false, which lets later boxes appear.
    EXPECT_TRUE(messagesOf(WM_CLOSE).empty());
    EXPECT_FALSE(g_fatalErrorShown);
}

TEST_F(ShowError, ReferenceFallbackAppendsItsSentence)
{
    TestApplication app;
    app.showError(D3DERR_OUTOFVIDEOMEMORY, reportReferenceFallback);

    ASSERT_EQ(boxes.size(), 1u);
    // The added sentence follows the error's own text after a blank line, and the icon stays that
    // of a warning.
    EXPECT_EQ(boxes[0].text, "Not enough video memory.\n\nSwitching to the reference rasterizer,\na software device "
                             "that implements the entire\nDirect3D feature set, but runs very slowly.");
    EXPECT_EQ(boxes[0].type, MB_ICONWARNING);
}

TEST_F(ShowError, FatalShowsTheErrorBoxThenClosesTheWindow)
{
    TestApplication app;
    app.window = makeWindow();

    EXPECT_EQ(app.showError(E_FAIL, reportFatal), E_FAIL);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(genericText) + "\n\nGame will now exit.");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
    // The test runs no message loop, so WM_CLOSE must have reached the window procedure by the
    // time showError returned.
    const auto closes = messagesOf(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].wParam, 0u);
    EXPECT_EQ(closes[0].lParam, 0);
}

TEST_F(ShowError, FatalWithoutWindowOnlyShowsTheBox)
{
    TestApplication app;
    // Without a window there is nothing to close, yet the box is shown and the flag is set as
    // usual.
    app.showError(appErrNoDirect3D, reportFatal);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(g_fatalErrorShown);
}

// The flag belongs to the process and not to the application object, so a fatal box from first
// also silences second. SetUp clears it between tests.
TEST_F(ShowError, NothingIsShownAfterTheFirstFatalBoxOfTheProcess)
{
    TestApplication first;
    first.showError(E_FAIL, reportFatal);
    TestApplication second;
    second.window = makeWindow();

    // All three kinds stay silent, but the code is still returned, so error handling in the
    // callers goes on as before.
    for (int kind : {reportFatal, reportReferenceFallback, reportWarning})
        EXPECT_EQ(second.showError(appErrResetFailed, kind), appErrResetFailed);

    EXPECT_EQ(boxes.size(), 1u);
    // The second application has a window and reported a fatal error as well, yet once silenced it
    // must not close that window.
    EXPECT_TRUE(messagesOf(WM_CLOSE).empty());
}

} // namespace
