/*
 * Builds the surroundings for tests of the Direct3D framework and takes them down again. SetUp
 * clears state left by earlier tests and starts recording message boxes; attach then selects the
 * adapters, creates the application and a window, and joins the two. Window messages pass through
 * one procedure into a list shared by the process, which messagesOf filters. The application's
 * overrides count device events and can return a failure chosen by the test.
 */
#include "tests/d3dapp/framework_fixture.h"

#include "platform/windows/gdi.h"

namespace framework_testing {
namespace {

constexpr const char* testWindowClass = "framework test window";
constexpr DWORD testWindowStyle = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// A window procedure is a plain function with no fixture at hand, so the list has to be reachable
// without an object. It is created on first use.
std::vector<WindowMessage>& recordedMessages()
{
    static std::vector<WindowMessage> messages;
    return messages;
}

LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    recordedMessages().push_back(WindowMessage{message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

const HMENU testMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0x4D));

std::string runtimeSample(const std::string& name) { return std::string(D3D9_SAMPLES) + "/" + name; }

std::string frameworkSample(const std::string& name) { return std::string(FRAMEWORK_SAMPLES) + "/" + name; }

// The old value is turned into text in the initializer list, before the body overwrites it; the
// destructor sets it back from that text.
ScopedCVar::ScopedCVar(CVar* variable, const char* text)
    : variable_(variable), oldText_(cvarFormatValue(variable->type, &variable->stringValue, &variable->value))
{
    variable_->setFromString(text, false);
}

ScopedCVar::~ScopedCVar() { variable_->setFromString(oldText_.c_str(), false); }

void FrameworkTest::SetUp()
{
    // This flag outlives a test. Left set, it would suppress the message boxes of the tests that
    // follow.
    g_fatalErrorShown = false;
    // An empty table sends nothing and marks the defaults as no longer current.
    RenderStates::applyRenderStates({});
    recordedMessages().clear();
    // The handler captures this, so TearDown must remove it before the fixture goes away. The
    // views are copied into strings to stay valid after the call.
    windows_test::answerMessageBoxes([this](HWND owner, std::string_view text, std::string_view caption, UINT type) {
        boxes.push_back(ShownBox{owner, std::string(text), std::string(caption), type});
        return IDOK;
    });
}

void FrameworkTest::TearDown()
{
    // The application goes first, while its window and the adapters still exist.
    app.reset();
    windows_test::answerMessageBoxes({});
    windows_test::reset();
}

HWND FrameworkTest::makeWindow(int clientWidth, int clientHeight)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = recordingProcedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = testWindowClass;
    // The result is not checked, because the class may already be registered by an earlier call.
    RegisterClassA(&windowClass);
    RECT rect{0, 0, clientWidth, clientHeight};
    // Turns the client size into the outer size that CreateWindowExA expects; TRUE makes room for
    // the menu bar. The style must be the one used for creation.
    AdjustWindowRect(&rect, testWindowStyle, TRUE);
    HWND window = CreateWindowExA(0, testWindowClass, "test", testWindowStyle, 40, 30, rect.right - rect.left,
                                  rect.bottom - rect.top, nullptr, testMenu, nullptr, nullptr);
    // Creating a window sends messages of its own. They are dropped here, together with those of
    // earlier windows, so tests see only what comes later.
    recordedMessages().clear();
    return window;
}

TestApplication& FrameworkTest::prepare(const std::string& description, bool startFullscreen)
{
    // The old application is destroyed before its adapters are replaced. References returned by
    // earlier calls are invalid from here on.
    app.reset();
    adapters.emplace(description);
    return app.emplace(startFullscreen);
}

HRESULT FrameworkTest::attach(const std::string& description, bool startFullscreen)
{
    prepare(description, startFullscreen);
    window = makeWindow();
    return app->attachWindow(window);
}

std::vector<WindowMessage> FrameworkTest::messagesOf(UINT message) const
{
    std::vector<WindowMessage> found;
    for (const WindowMessage& recorded : recordedMessages())
        if (recorded.message == message)
            found.push_back(recorded);
    return found;
}

HRESULT TestApplication::beforeDeviceCreation()
{
    // The base step runs even when a failure is forced; onDeviceReady, by contrast, skips its base
    // step in that case.
    const HRESULT result = CD3DApplication::beforeDeviceCreation();
    return FAILED(beforeDeviceCreationResult) ? beforeDeviceCreationResult : result;
}

HRESULT TestApplication::onDeviceReady()
{
    // Counted before the forced failure is looked at, so failed calls are included.
    ++deviceReadyCalls;
    if (FAILED(onDeviceReadyResult))
        return onDeviceReadyResult;
    return CD3DApplication::onDeviceReady();
}

HRESULT TestApplication::onDeviceLost()
{
    ++deviceLostCalls;
    return CD3DApplication::onDeviceLost();
}

D3DCAPS9 deviceCaps(IDirect3DDevice9* device)
{
    D3DCAPS9 caps{};
    device->GetDeviceCaps(&caps);
    return caps;
}

} // namespace framework_testing
