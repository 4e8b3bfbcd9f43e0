// A failure at each step of initDirect3D releases the Direct3D object, leaves no device and
// shows the fatal box; the sanitizer's leak check covers what the failed steps made.

#include "d3dapp/error_messages.h"
#include "platform/alloc/velmet.h"
#include "platform/alloc/velmet_test.h"
#include "tests/d3dapp/framework_fixture.h"

#include "platform/windows/messages.h"

using namespace framework_testing;

namespace {

// Allocations the calling thread may still make before the armed failure: each probe is one.
long allocationsLeftBeforeFailure()
{
    long left = 0;
    while (void* block = Mem_Alloc(1)) {
        Mem_Free(block);
        ++left;
    }
    return left;
}

// The number of allocations `work` makes, counted against an armed failure far away.
template <typename Work>
long allocationsOf(Work work)
{
    constexpr long budget = 1'000'000;
    velmet_test::ScopedAllocationFailure failure(budget);
    work();
    return budget - allocationsLeftBeforeFailure();
}

class InitFailure : public FrameworkTest {
protected:
    void expectFatalFailure(HRESULT expected)
    {
        EXPECT_EQ(app->attachWindow(makeWindow()), expected);
        EXPECT_EQ(g_d3d, nullptr);
        EXPECT_EQ(g_d3dDevice, nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string(errorMessageText(expected)) + fatalReportSentence);
        EXPECT_EQ(messagesOf(WM_CLOSE).size(), 1u);
    }
};

// A step made to fail by the runtime's description or by the application's virtual steps.
struct FailingStep {
    const char* name;
    std::string description;
    HRESULT beforeDeviceCreation;
    HRESULT onDeviceReady;
    HRESULT expected;
    int deviceReadyCalls;
};

class InitFailureAtStep : public InitFailure, public testing::WithParamInterface<FailingStep> {};

TEST_P(InitFailureAtStep, ReleasesEverythingAndShowsTheFatalBox)
{
    const FailingStep& step = GetParam();
    TestApplication& failing = prepare(step.description);
    failing.beforeDeviceCreationResult = step.beforeDeviceCreation;
    failing.onDeviceReadyResult = step.onDeviceReady;
    expectFatalFailure(step.expected);
    EXPECT_EQ(failing.deviceReadyCalls, step.deviceReadyCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InitFailureAtStep,
    testing::Values(
        FailingStep{"Direct3DCreation", runtimeSample("no_runtime.d3d9"), S_OK, S_OK, appErrNoDirect3D, 0},
        FailingStep{"StartSettings", runtimeSample("small_modes.d3d9"), S_OK, S_OK, appErrNoCompatibleDevices, 0},
        FailingStep{"BeforeDeviceCreation", runtimeSample("modern_desktop.d3d9"), appErrMediaNotFound, S_OK,
                    appErrMediaNotFound, 0},
        FailingStep{"DeviceCreation", frameworkSample("hal_fails_no_reference.d3d9"), S_OK, S_OK,
                    D3DERR_OUTOFVIDEOMEMORY, 0},
        // Missing media never falls back to the reference device, even where one exists.
        FailingStep{"DeviceReadyWithMissingMedia", frameworkSample("hal_and_reference.d3d9"), S_OK, errFileNotFound,
                    errFileNotFound, 1}),
    [](const testing::TestParamInfo<FailingStep>& info) { return info.param.name; });

TEST_F(InitFailure, CatalogBuildAtEachAllocation)
{
    ScopedAdapters runtime(runtimeSample("modern_desktop.d3d9"));
    // Direct3DCreate9 and the catalog's build allocate in a fixed number of steps.
    const long creation = allocationsOf([] { Direct3DCreate9(D3D_SDK_VERSION)->Release(); });
    long build = 0;
    {
        TestApplication measured;
        g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        build = allocationsOf([&] { measured.catalog.build(); });
    }
    ASSERT_GT(build, 0);

    for (long step = 0; step < build; ++step) {
        SCOPED_TRACE(step);
        g_fatalErrorShown = false;
        boxes.clear();
        TestApplication failing;
        HWND target = makeWindow();
        HRESULT result = S_OK;
        {
            velmet_test::ScopedAllocationFailure failure(creation + step);
            result = failing.attachWindow(target);
            EXPECT_EQ(velmet_test::failedAllocations(), 1);
        }
        EXPECT_EQ(result, E_OUTOFMEMORY);
        EXPECT_EQ(g_d3d, nullptr);
        EXPECT_EQ(g_d3dDevice, nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Not enough memory.\n\nGame will now exit.");
    }
}

} // namespace
