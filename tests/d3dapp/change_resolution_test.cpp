// Device reset, resolution change and window moves.

#include "tests/core/log_capture.h"
#include "tests/d3dapp/framework_fixture.h"

#include "platform/windows/gdi.h"

using namespace framework_testing;

namespace {

constexpr const char* changeResolution = "CD3DApplication::changeResolution";

class ChangeResolution : public FrameworkTest {
protected:
    // Keeps the device pointer as it was after attaching, so that a test can compare it with
    // g_d3dDevice later and tell a reset in place from a new device.
    void start(const std::string& description)
    {
        ASSERT_EQ(attach(description), S_OK);
        device = g_d3dDevice;
    }

    IDirect3DDevice9* device = nullptr;
};

TEST_F(ChangeResolution, SameSizeIsSkippedAfterThreeLogLines)
{
    start(runtimeSample("modern_desktop.d3d9"));
    // The stored windowed mode is made equal to the requested 800 x 600. With no toggle asked for
    // (third argument false), nothing is left to change.
    app->settings.windowedHalf.displayMode.Width = 800;
    app->settings.windowedHalf.displayMode.Height = 600;
    LogCapture log;

    EXPECT_EQ(app->changeResolution(800, 600, false, true), S_OK);

    // The list is compared whole, so a further log line would fail the test too. The reset count
    // of 0 then shows that the device was not touched.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  std::string(changeResolution) + " width = 800 height = 600",
                                  std::string(changeResolution) + " current width = 800 current height = 600",
                                  std::string(changeResolution) + " not change resolution",
                              }));
    EXPECT_EQ(d3d9_test::resetCount(device), 0u);
}

TEST_F(ChangeResolution, ToggleAlwaysChangesAndResetsOnTheSameDevice)
{
    start(runtimeSample("modern_desktop.d3d9"));
    // A copy taken before the call, because the checks below need the refresh rate and format from
    // before the change.
    const DeviceSettingsHalf windowedBefore = app->deviceSettings().windowedHalf;
    LogCapture log;

    EXPECT_EQ(app->changeResolution(1920, 1080, true, true), S_OK);

    // Two lines instead of the three of a skipped change: the "not change resolution" line is
    // missing.
    EXPECT_EQ(log.messages().size(), 2u);
    // The same pointer together with one reset shows that the device was reset in place and not
    // created anew.
    EXPECT_EQ(g_d3dDevice, device);
    EXPECT_EQ(d3d9_test::resetCount(device), 1u);
    EXPECT_FALSE(app->windowedNow);
    EXPECT_FALSE(app->deviceSettings().windowed);
    const D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(device);
    EXPECT_FALSE(params.Windowed);
    EXPECT_EQ(params.BackBufferWidth, 1920u);
    EXPECT_EQ(params.BackBufferHeight, 1080u);
    // The new mode keeps the old mode's refresh rate and format.
    EXPECT_EQ(params.FullScreen_RefreshRateInHz, windowedBefore.displayMode.RefreshRate);
    EXPECT_EQ(app->deviceSettings().fullscreenHalf.displayMode.Format, windowedBefore.displayMode.Format);
    EXPECT_TRUE(app->deviceReady);
    EXPECT_EQ(app->deviceLostCalls, 1);
    // The counters start with the application, so attaching counts as well: one ready call from
    // there and one after the reset make 2, against a single lost call.
    EXPECT_EQ(app->deviceReadyCalls, 2);
}

TEST_F(ChangeResolution, DefaultSizeComesFromTheWindowSizes)
{
    start(runtimeSample("modern_desktop.d3d9"));
    LogCapture log;
    // With -1 for both sizes the defaults are used, here 1024 x 768. The window was attached with
    // an 800 x 600 client area, so a reset follows even without a toggle.
    app->changeResolution(-1, -1, false, false);
    ASSERT_FALSE(log.messages().empty());
    EXPECT_EQ(log.messages()[0], std::string(changeResolution) + " width = 1024 height = 768");
    EXPECT_EQ(d3d9_test::resetCount(device), 1u);
}

TEST_F(ChangeResolution, DefaultFullScreenSizeIsTruncated)
{
    start(runtimeSample("modern_desktop.d3d9"));
    // The width tells truncation from rounding: 1280.9 must give 1280, where rounding would give
    // 1281. The height, 1024.2, gives 1024 either way.
    ScopedCVar sizes(g_cvarFsSizes, "1280.9 1024.2 0");
    LogCapture log;
    app->changeResolution(-1, -1, true, false);
    ASSERT_FALSE(log.messages().empty());
    EXPECT_EQ(log.messages()[0], std::string(changeResolution) + " width = 1280 height = 1024");
    EXPECT_EQ(d3d9_test::presentParameters(device).BackBufferWidth, 1280u);
}

TEST_F(ChangeResolution, RequestedSizeWinsOverTheConsoleVariable)
{
    start(runtimeSample("modern_desktop.d3d9"));
    // Only the width is requested, so the height still comes from the default. The expected 1600 x
    // 768 shows that each dimension is chosen by itself.
    app->requestedWidth = 1600;
    LogCapture log;
    app->changeResolution(-1, -1, false, false);
    ASSERT_FALSE(log.messages().empty());
    EXPECT_EQ(log.messages()[0], std::string(changeResolution) + " width = 1600 height = 768");
}

TEST_F(ChangeResolution, FailedResetGoesBackToTheOldMode)
{
    start(runtimeSample("modern_desktop.d3d9"));
    const D3DDISPLAYMODE old = app->deviceSettings().windowedHalf.displayMode;
    // Only the next Reset is made to fail, so going back to the old mode can succeed. That is why
    // the call below still returns S_OK and the device ends up ready.
    d3d9_test::failNextCall(device, d3d9_test::Call::Reset, D3DERR_INVALIDCALL);
    LogCapture log;

    EXPECT_EQ(app->changeResolution(1280, 1024, true, false), S_OK);

    EXPECT_EQ(log.messages().back(), "Can't reset device");
    // Still full screen, at the size the windowed half had.
    EXPECT_EQ(app->deviceSettings().fullscreenHalf.displayMode.Width, old.Width);
    EXPECT_EQ(d3d9_test::resetCount(device), 1u);
    EXPECT_TRUE(app->deviceReady);
}

TEST_F(ChangeResolution, MoveToAnotherDeviceTypeRecreatesTheDevice)
{
    start(frameworkSample("windowed_software.d3d9"));
    // The test depends on a software device in the window and a hardware one in full screen;
    // without that difference a plain reset would do.
    ASSERT_EQ(deviceCaps(device).DeviceType, D3DDEVTYPE_SW);

    EXPECT_EQ(app->changeResolution(1024, 768, true, false), S_OK);

    // The member device still holds the pointer from before the change, so from here on the checks
    // read g_d3dDevice.
    ASSERT_NE(g_d3dDevice, nullptr);
    EXPECT_EQ(deviceCaps(g_d3dDevice).DeviceType, D3DDEVTYPE_HAL);
    EXPECT_FALSE(d3d9_test::presentParameters(g_d3dDevice).Windowed);
    EXPECT_EQ(d3d9_test::presentParameters(g_d3dDevice).BackBufferWidth, 1024u);

    // And back into the window on SW, put back at its saved place.
    SetWindowPos(window, nullptr, 300, 200, 10, 10, SWP_NOZORDER);
    // The third argument asks for a toggle, not for full screen, so the same call that left the
    // window now goes back to it.
    EXPECT_EQ(app->changeResolution(1024, 768, true, false), S_OK);
    EXPECT_EQ(deviceCaps(g_d3dDevice).DeviceType, D3DDEVTYPE_SW);
    RECT rect{};
    GetWindowRect(window, &rect);
    // The window was just moved to 300, 200 and shrunk to 10 x 10, so a match with windowRect
    // means that the saved place and width were really put back.
    EXPECT_EQ(rect.left, app->windowRect.left);
    EXPECT_EQ(rect.right - rect.left, app->windowRect.right - app->windowRect.left);
}

TEST_F(ChangeResolution, FailedRecreationRetriesAt1024By768)
{
    start(frameworkSample("windowed_software.d3d9"));
    // 1600 x 1200 is no mode of the adapter, so the full-screen device cannot be created.
    EXPECT_EQ(app->changeResolution(1600, 1200, true, false), S_OK);
    ASSERT_NE(g_d3dDevice, nullptr);
    const D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(g_d3dDevice);
    // The call asked for 1600 x 1200 and still returned S_OK, so 1024 x 768 can only come from the
    // second attempt.
    EXPECT_EQ(params.BackBufferWidth, 1024u);
    EXPECT_EQ(params.BackBufferHeight, 768u);
}

TEST_F(ChangeResolution, MoveWindowOnlyInAWindow)
{
    start(runtimeSample("modern_desktop.d3d9"));
    // Test windows are created at 40, 30, so this is a real move. The saved windowRect must follow
    // it, or a later return from full screen would use the old place.
    EXPECT_TRUE(app->moveWindowTo(100, 50));
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(app->windowRect.left, 100);

    // After the toggle the application is in full screen, where moveWindowTo must refuse and
    // return false.
    app->changeResolution(1024, 768, true, false);
    EXPECT_FALSE(app->moveWindowTo(0, 0));
}

} // namespace
