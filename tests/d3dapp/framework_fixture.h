#pragma once

// Shared set-up of the framework's tests: a runtime from an adapter description, a window of
// the window system that records the messages it gets, message boxes answered and recorded,
// and an application class that opens the framework's state to the tests.

#include "d3dapp/d3d_application.h"
#include "d3dapp/framework_globals.h"
#include "d3dapp/render_states.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/win32/scoped_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace framework_testing {

// A sample of the Direct3D runtime's tests, or one of the framework's own.
std::string runtimeSample(const std::string& name);
std::string frameworkSample(const std::string& name);

// The menu handle the test windows carry; the window system only keeps it.
extern const HMENU testMenu;

struct ShownBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

struct WindowMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The adapters of a description file for the lifetime of the object.
class ScopedAdapters {
public:
    explicit ScopedAdapters(const std::string& path) : variable_(d3d9_test::adapterDescriptionVariable(), path) {}

private:
    ScopedEnvironment variable_;
};

// Sets a console variable from text for the lifetime of the object, then back to its old text.
class ScopedCVar {
public:
    ScopedCVar(CVar* variable, const char* text);
    ~ScopedCVar();
    ScopedCVar(const ScopedCVar&) = delete;
    ScopedCVar& operator=(const ScopedCVar&) = delete;

private:
    CVar* variable_;
    std::string oldText_;
};

// Opens the framework's protected state and lets each virtual step be made to fail.
class TestApplication : public CD3DApplication {
public:
    explicit TestApplication(bool startFullscreen = false) : CD3DApplication(startFullscreen) {}

    HRESULT beforeDeviceCreationResult = S_OK;
    HRESULT onDeviceReadyResult = S_OK;
    int deviceReadyCalls = 0;
    int deviceLostCalls = 0;

    using CD3DApplication::catalog;
    using CD3DApplication::deviceReady;
    using CD3DApplication::requestedWidth;
    using CD3DApplication::savedMenu;
    using CD3DApplication::savedStyle;
    using CD3DApplication::settings;
    using CD3DApplication::window;
    using CD3DApplication::windowedNow;
    using CD3DApplication::windowRect;

protected:
    HRESULT beforeDeviceCreation() override;
    HRESULT onDeviceReady() override;
    HRESULT onDeviceLost() override;
};

class FrameworkTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level window of the given client size with the menu testMenu; its messages are recorded.
    HWND makeWindow(int clientWidth = 800, int clientHeight = 600);
    std::vector<WindowMessage> messagesOf(UINT message) const;

    // A new application over the adapters of the description.
    TestApplication& prepare(const std::string& description, bool startFullscreen = false);
    // prepare, then attachWindow on a new 800 x 600 window.
    HRESULT attach(const std::string& description, bool startFullscreen = false);

    std::vector<ShownBox> boxes;
    std::optional<ScopedAdapters> adapters;
    std::optional<TestApplication> app;
    HWND window = nullptr;
};

// What the device says of itself.
D3DCAPS9 deviceCaps(IDirect3DDevice9* device);

} // namespace framework_testing
