// Start settings and device creation through attachWindow, on sample runtimes.

#include "d3dapp/error_messages.h"
#include "tests/core/log_capture.h"
#include "tests/d3dapp/framework_fixture.h"

#include "platform/windows/gdi.h"
#include "platform/windows/message_box.h"
#include "platform/windows/messages.h"

#include <algorithm>

using namespace framework_testing;

namespace {

// Adds nothing to FrameworkTest but a suite name. Tests call attach for a whole start on a sample
// runtime, or prepare when they must reach the application object before it starts.
class StartSettings : public FrameworkTest {};

TEST_F(StartSettings, WindowedOnAnX8R8G8B8DesktopTakesTheFirstMatchingHalConfiguration)
{
    ASSERT_EQ(attach(runtimeSample("modern_desktop.d3d9")), S_OK);

    const DeviceSettings& settings = app->deviceSettings();
    ASSERT_TRUE(settings.windowed);
    const DeviceSettingsHalf& half = settings.windowedHalf;
    EXPECT_EQ(half.device->deviceType, D3DDEVTYPE_HAL);
    EXPECT_TRUE(half.config->windowed);
    EXPECT_EQ(half.config->adapterFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(half.config->backBufferFormat, D3DFMT_A8R8G8B8);
    // Compares addresses: the settings point at the catalog's own entry, so the catalog has to
    // stay as built while they are in use. Index 1 means that the configuration before it was
    // passed over.
    EXPECT_EQ(half.config, app->deviceCatalog().adapter(0)->devices.pointer<DeviceEntry>(0)->configs.pointer<FormatConfig>(1));
    EXPECT_EQ(half.displayMode.Width, 1920u);
    EXPECT_EQ(half.displayMode.Height, 1080u);
    EXPECT_EQ(half.depthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(half.vertexProcessing, hardwareVertexProcessing);
    EXPECT_EQ(half.presentInterval, D3DPRESENT_INTERVAL_IMMEDIATE);

    ASSERT_NE(g_d3dDevice, nullptr);
    const D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(g_d3dDevice);
    EXPECT_TRUE(params.Windowed);
    // In a window the back buffer does not follow the display mode: that one is the desktop's 1920
    // x 1080 above, while the buffer is 800 x 600.
    EXPECT_EQ(params.BackBufferWidth, 800u);
    EXPECT_EQ(params.BackBufferHeight, 600u);
    EXPECT_EQ(params.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(params.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(params.Flags, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL);
    EXPECT_EQ(d3d9_test::behaviorFlags(g_d3dDevice), D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    EXPECT_EQ(d3d9_test::focusWindow(g_d3dDevice), window);
    EXPECT_TRUE(app->deviceReady);
    // The new device holds the render-state cache's defaults.
    EXPECT_EQ(d3d9_test::renderState(g_d3dDevice, D3DRS_SHADEMODE), D3DSHADE_PHONG);
    EXPECT_EQ(d3d9_test::textureStageState(g_d3dDevice, 1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_EQ(d3d9_test::samplerState(g_d3dDevice, 2, D3DSAMP_MIPFILTER), D3DTEXF_LINEAR);
    EXPECT_EQ(messagesOf(WM_PAINT).size(), 1u);
    // The window keeps its style and menu; the cursor is free.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), app->savedStyle);
    EXPECT_EQ(GetMenu(window), testMenu);
    RECT clip{};
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_TRUE(boxes.empty());
}

// Full screen is not requested here. The chosen configuration uses a 32-bit adapter format that
// differs from the 16-bit desktop, and a windowed device would have to live with the desktop's
// format.
TEST_F(StartSettings, SixteenBitDesktopStartsFullScreenInTheLast1024WideMode)
{
    ASSERT_EQ(attach(runtimeSample("desktop_16bit.d3d9")), S_OK);

    const DeviceSettings& settings = app->deviceSettings();
    ASSERT_FALSE(settings.windowed);
    EXPECT_FALSE(app->windowedNow);
    const DeviceSettingsHalf& half = settings.fullscreenHalf;
    EXPECT_EQ(half.config->adapterFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(half.displayMode.Width, 1024u);
    // Not a slip for 768: the width of 1024 picks the candidates and the last of them wins,
    // whatever its height.
    EXPECT_EQ(half.displayMode.Height, 1024u);
    EXPECT_EQ(half.displayMode.RefreshRate, 60u);
    EXPECT_EQ(half.presentInterval, D3DPRESENT_INTERVAL_IMMEDIATE);

    const D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(g_d3dDevice);
    EXPECT_FALSE(params.Windowed);
    EXPECT_EQ(params.BackBufferWidth, 1024u);
    EXPECT_EQ(params.BackBufferHeight, 1024u);
    EXPECT_EQ(params.FullScreen_RefreshRateInHz, 60u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetMenu(window), nullptr);
    // The menu is detached from the window, not destroyed; the saved handle is what a return to
    // windowed mode puts back.
    EXPECT_EQ(app->savedMenu, testMenu);
    RECT clip{};
    RECT client{};
    GetClipCursor(&clip);
    GetClientRect(window, &client);
    // The clip rectangle is in screen coordinates and the client rectangle in client ones; they
    // can be compared because the full-screen window starts at the screen's origin.
    EXPECT_EQ(clip.right, client.right);
    EXPECT_EQ(clip.bottom, client.bottom);
}

TEST_F(StartSettings, FullScreenRequestedWinsWhenAFullScreenConfigurationExists)
{
    ASSERT_EQ(attach(runtimeSample("modern_desktop.d3d9"), true), S_OK);
    EXPECT_FALSE(app->deviceSettings().windowed);
    EXPECT_FALSE(d3d9_test::presentParameters(g_d3dDevice).Windowed);
    // The windowed half was chosen too, for a later change to a window.
    EXPECT_NE(app->deviceSettings().windowedHalf.config, nullptr);
}

TEST_F(StartSettings, NoConfigurationIsFatal)
{
    EXPECT_EQ(attach(runtimeSample("small_modes.d3d9")), appErrNoCompatibleDevices);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not find any compatible Direct3D\ndevices.\n\nGame will now exit.");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
    EXPECT_EQ(messagesOf(WM_CLOSE).size(), 1u);
    EXPECT_EQ(g_d3d, nullptr);
    EXPECT_EQ(g_d3dDevice, nullptr);
}

TEST_F(StartSettings, MissingRuntimeIsFatal)
{
    EXPECT_EQ(attach(runtimeSample("no_runtime.d3d9")), appErrNoDirect3D);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(errorMessageText(appErrNoDirect3D)) + "\n\nGame will now exit.");
    EXPECT_EQ(messagesOf(WM_CLOSE).size(), 1u);
    EXPECT_EQ(g_d3d, nullptr);
}

// The adapter and deviceType fields are what the created device must report, not inputs to the
// start.
struct PerformanceCase {
    const char* name;
    const char* sample;
    UINT adapter;
    D3DDEVTYPE deviceType;
};

class PerformanceDebugging : public FrameworkTest, public testing::WithParamInterface<PerformanceCase> {};

TEST_P(PerformanceDebugging, DeviceGoesToThePerfHudAdapterOrAdapterZeroHal)
{
    // Set before attach, because the variable changes which adapter and device type the creation
    // uses; the scope object holds it for the rest of the test.
    ScopedCVar grPerf(g_cvarGrPerf, "true");
    ASSERT_EQ(attach(runtimeSample(GetParam().sample)), S_OK);
    const D3DCAPS9 caps = deviceCaps(g_d3dDevice);
    EXPECT_EQ(caps.AdapterOrdinal, GetParam().adapter);
    EXPECT_EQ(caps.DeviceType, GetParam().deviceType);
}

// On two_adapters the windowed choice is adapter 0's HAL; the device goes to the PerfHUD adapter.
INSTANTIATE_TEST_SUITE_P(
    Adapters, PerformanceDebugging,
    testing::Values(PerformanceCase{"WithoutPerfHud", "modern_desktop.d3d9", 0, D3DDEVTYPE_HAL},
                    PerformanceCase{"WithPerfHud", "two_adapters.d3d9", 1, D3DDEVTYPE_REF}),
    [](const testing::TestParamInfo<PerformanceCase>& info) { return info.param.name; });

TEST_F(StartSettings, FailedHalCreationFallsBackOnceToAWindowedReferenceDevice)
{
    // Asks for full screen, so the fallback must change the device type and also overrule the
    // requested mode. The start still succeeds, which is why the box below is a warning and not an
    // error.
    ASSERT_EQ(attach(runtimeSample("reference_device.d3d9"), true), S_OK);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string("Not enough video memory.") + referenceFallbackSentence);
    EXPECT_EQ(boxes[0].type, MB_ICONWARNING);
    EXPECT_EQ(deviceCaps(g_d3dDevice).DeviceType, D3DDEVTYPE_REF);
    EXPECT_TRUE(app->deviceSettings().windowed);
    EXPECT_TRUE(app->windowedNow);
    EXPECT_TRUE(d3d9_test::presentParameters(g_d3dDevice).Windowed);
    // The window got its style and menu back and was put where it was.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), app->savedStyle);
    EXPECT_EQ(GetMenu(window), testMenu);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, app->windowRect.left);
    EXPECT_EQ(rect.top, app->windowRect.top);
}

TEST_F(StartSettings, FailedHalCreationWithoutReferenceDeviceIsFatal)
{
    // With no second device to try, the error of the failed HAL creation is what attachWindow
    // returns and what the fatal text is built from; no fallback warning comes first.
    EXPECT_EQ(attach(frameworkSample("hal_fails_no_reference.d3d9")), D3DERR_OUTOFVIDEOMEMORY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not enough video memory.\n\nGame will now exit.");
    EXPECT_EQ(g_d3d, nullptr);
    EXPECT_EQ(g_d3dDevice, nullptr);
}

// The second start still returns its own code and leaves no objects behind; only the box and the
// WM_CLOSE are dropped. The flag behind this is global to the process, so a test that expects a
// fatal box needs it cleared beforehand.
TEST_F(StartSettings, OnlyTheFirstFatalBoxOfTheProcessIsShown)
{
    EXPECT_EQ(attach(runtimeSample("small_modes.d3d9")), appErrNoCompatibleDevices);
    EXPECT_EQ(attach(frameworkSample("hal_fails_no_reference.d3d9")), D3DERR_OUTOFVIDEOMEMORY);

    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(messagesOf(WM_CLOSE).size(), 0u) << "the second window is not closed";
    EXPECT_EQ(g_d3d, nullptr);
    EXPECT_EQ(g_d3dDevice, nullptr);
}

TEST_F(StartSettings, ReducedReferenceDeviceAndMissingColourCursorAreReported)
{
    LogCapture log;
    // Both findings leave the start successful. The reduced reference device gives a warning box
    // without the exit sentence, while the missing cursor goes to the log, so the capture must be
    // in place before attach.
    ASSERT_EQ(attach(frameworkSample("null_reference.d3d9")), S_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, errorMessageText(appErrNullRefDevice));
    EXPECT_EQ(boxes[0].type, MB_ICONWARNING);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Hardware cursor at hi resolution is not supported"});
}

TEST_F(StartSettings, DeviceReadyFailureDestroysTheDeviceAndFallsBack)
{
    prepare(runtimeSample("reference_device.d3d9")).onDeviceReadyResult = E_FAIL;
    EXPECT_EQ(app->attachWindow(makeWindow()), E_FAIL);
    // HAL cannot be created; REF is created and then refused by onDeviceReady.
    EXPECT_EQ(app->deviceReadyCalls, 1);
    EXPECT_EQ(g_d3dDevice, nullptr);
    EXPECT_EQ(g_d3d, nullptr);
    // The first box is the warning for the fallback from HAL, the second the fatal report. There
    // is one fallback only, so the refused REF device ends the start with the E_FAIL of
    // onDeviceReady.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].type, MB_ICONERROR);
}

TEST_F(StartSettings, DeviceWithReferencesLeftIsLoggedAndForgotten)
{
    ASSERT_EQ(attach(runtimeSample("modern_desktop.d3d9")), S_OK);
    // destroyDevice sets the global to null, so the pointer is kept here with a reference of its
    // own.
    IDirect3DDevice9* kept = g_d3dDevice;
    kept->AddRef();
    {
        LogCapture log;
        app->destroyDevice();
        EXPECT_EQ(log.messages(), std::vector<std::string>{"D3DDevice not released!!!"});
    }
    EXPECT_EQ(g_d3dDevice, nullptr);
    EXPECT_FALSE(app->deviceReady);
    // Zero proves that destroyDevice gave up the framework's reference: the one added above was
    // the last left.
    EXPECT_EQ(kept->Release(), 0u);
}

TEST_F(StartSettings, OwnWindowHasTheFrameworkClassAndClientSize)
{
    ASSERT_EQ(prepare(runtimeSample("modern_desktop.d3d9")).createWindow(nullptr, DefWindowProcA, 1), S_OK);

    char className[32] = {};
    GetClassNameA(app->window, className, sizeof className);
    EXPECT_STREQ(className, "D3D Window");
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked style is compared with the
    // whole value; a test for non-zero would accept a window with a border alone.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(app->window, GWL_STYLE)) & WS_CAPTION, WS_CAPTION);
    EXPECT_FALSE(IsWindowVisible(app->window));
    const D3DPRESENT_PARAMETERS params = d3d9_test::presentParameters(g_d3dDevice);
    EXPECT_EQ(params.BackBufferWidth, 1024u);
    EXPECT_EQ(params.BackBufferHeight, 768u);
}

} // namespace
