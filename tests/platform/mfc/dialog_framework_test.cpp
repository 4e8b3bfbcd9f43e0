/*
 * Runs an application object and a settings dialog through the MFC-style framework, with scripted
 * steps standing in for the player. A test queues its steps with display.then and then calls
 * DoModal, which returns once a step, or the dialog's own opening, ends the dialog; the steps must
 * therefore be queued first and one of them must close it. During opening, OnInitDialog binds and
 * fills the controls and then runs the test's whileOpening hook. What a step sees is copied into
 * locals, because the windows are gone when DoModal returns. The fixture resets the window system
 * around each of its tests, but theTestApp is shared by them, so tests set its counters
 * themselves.
 */
#include "platform/mfc/mfc.h"
#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/gdi.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace windows_test;

namespace {

// Its one instance, theTestApp, is built at namespace scope, so AfxGetApp has an application to
// return before a test body runs. SettingsDialog's constructor depends on that to load its icon.
class TestApp : public CWinApp {
public:
    // AfxWinMain runs the message loop only when this returns TRUE; with runLoop at FALSE the
    // program ends right after it.
    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        ++initialised;
        return runLoop;
    }
    void OnHelpCommand() { ++helpCommands; }

    int initialised = 0;
    int helpCommands = 0;
    // The object outlives the test, so a test that sets this must put it back to FALSE.
    BOOL runLoop = FALSE;

protected:
    DECLARE_MESSAGE_MAP()
};

// Commands without an entry here go on to CWinApp's map.
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_HELP, &TestApp::OnHelpCommand)
END_MESSAGE_MAP()

TestApp theTestApp;

// A dialog shaped like the settings dialog: members bound by DDX, a map over CDialog's.
class SettingsDialog : public CDialog {
public:
    // Loads the icon before there is a window; OnInitDialog hands it to the window later.
    explicit SettingsDialog(CWnd* owner = nullptr)
        : CDialog(sampleDialogId, owner), icon(AfxGetApp()->LoadIcon(sampleIconId))
    {
    }

    HICON icon;
    // These five have no window until DoDataExchange attaches them to the template's controls.
    CStatic label;
    CListBox sizes;
    CButton cursor;
    CButton sound;
    CButton intro;
    // Called last in OnInitDialog, when the controls are bound and filled but the dialog is not
    // shown yet. May be left empty.
    std::function<void(SettingsDialog&)> whileOpening;
    int okClicks = 0;
    // Counts normal and minimised painting alike.
    int paints = 0;
    int iconErases = 0;
    // Starts as true so that a test reading false knows OnInitDialog really looked.
    bool visibleWhileOpening = true;

protected:
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* exchange) override
    {
        CDialog::DoDataExchange(exchange);
        DDX_Control(exchange, sampleLabelId, label);
        DDX_Control(exchange, sampleListId, sizes);
        DDX_Control(exchange, sampleCursorCheckId, cursor);
        DDX_Control(exchange, sampleSoundCheckId, sound);
        DDX_Control(exchange, sampleIntroCheckId, intro);
    }

    BOOL OnInitDialog() override
    {
        // The base must come first: it runs DoDataExchange, and until then label, sizes and sound
        // have no window to act on.
        CDialog::OnInitDialog();
        CString text;
        // Replaces the template's placeholder text; the opening test expects "Video mode:" from
        // it.
        text.LoadString(132);
        label.SetWindowText(text);
        CString line;
        line.Format(u"%d x %d", 1280, 1024);
        sizes.AddString(line);
        sizes.SetCurSel(0);
        sound.SetCheck(BST_CHECKED);
        // TRUE sets the big icon and FALSE the small one; WM_GETICON with ICON_BIG later returns
        // the first.
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
        visibleWhileOpening = IsWindowVisible(m_hWnd);
        // Calling an empty std::function would throw.
        if (whileOpening)
            whileOpening(*this);
        // TRUE leaves setting the initial focus to the dialog manager.
        return TRUE;
    }

    // Handing the message on keeps the default behaviour the tests use: SC_CLOSE cancels the
    // dialog and SC_MINIMIZE minimises it.
    void OnSysCommand(UINT id, LPARAM lParam) { CDialog::OnSysCommand(id, lParam); }
    void OnPaint()
    {
        ++paints;
        if (IsIconic()) {
            // Created only in this branch: CPaintDC begins painting and so takes the update
            // region, which the default painting in the other branch needs for itself.
            CPaintDC dc(this);
            SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
            RECT rect;
            GetClientRect(&rect);
            // Centres the icon, rounding an odd remainder up: in a client area 37 wide a 32 wide
            // icon starts at (37 - 32 + 1) / 2 = 3.
            dc.DrawIcon((rect.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
                        (rect.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, icon);
        } else {
            CDialog::OnPaint();
        }
    }
    HCURSOR OnQueryDragIcon() { return icon; }
    // The base call ends the dialog with IDOK; without it the click would be counted and the
    // dialog stay open.
    void OnBnClickedOk()
    {
        ++okClicks;
        CDialog::OnOK();
    }
};

// IDCANCEL has no entry, so cancelling goes to CDialog's own handling and never touches okClicks.
BEGIN_MESSAGE_MAP(SettingsDialog, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDOK, &SettingsDialog::OnBnClickedOk)
END_MESSAGE_MAP()

class DialogFrameworkTest : public ::testing::Test {
protected:
    // Also called by hand, with TearDown, by the placement test, which needs a fresh window system
    // for each of its cases.
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
    }
    void TearDown() override { windows_test::reset(); }

    // Looked up when a step runs, not when it is queued: at that time the dialog does not exist
    // yet.
    static HWND dialogWindow() { return GetActiveWindow(); }

    ScriptedDisplay display;
};

TEST_F(DialogFrameworkTest, OpeningBindsTheControlsBeforeTheDialogIsShown)
{
    SettingsDialog dialog;
    HWND seenLabel = nullptr;
    dialog.whileOpening = [&](SettingsDialog& d) { seenLabel = d.label.m_hWnd; };
    // The starting values are ones a working dialog cannot give, so a step that never ran shows
    // up: LB_ERR is -1, hence -2 for the selection, and no check state is -1.
    struct Seen {
        std::u16string label;
        int count = 0;
        int selection = -2;
        int sound = -1;
        LRESULT bigIcon = 0;
    } seen;
    display.then([&] {
        CString text;
        dialog.label.GetWindowText(text);
        seen.label = text.view();
        seen.count = dialog.sizes.GetCount();
        seen.selection = dialog.sizes.GetCurSel();
        seen.sound = dialog.sound.GetCheck();
        seen.bigIcon = SendMessageA(dialog.m_hWnd, WM_GETICON, ICON_BIG, 0);
        // Ends the dialog; without it DoModal would go on waiting for input.
        pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.visibleWhileOpening);
    EXPECT_NE(seenLabel, nullptr);
    EXPECT_EQ(seen.label, u"Video mode:");
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.selection, 0);
    EXPECT_EQ(seen.sound, BST_CHECKED);
    EXPECT_EQ(seen.bigIcon, reinterpret_cast<LRESULT>(dialog.icon));
    EXPECT_EQ(dialog.okClicks, 0);
    // The window is gone and no member holds it any more.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.sizes.m_hWnd, nullptr);
}

TEST_F(DialogFrameworkTest, OkClickAndEnterReachTheOkHandler)
{
    // Enter has no handler of its own here: it presses the default button, so both ways arrive at
    // OnBnClickedOk.
    const std::function<void()> presses[] = {
        [] { click(GetDlgItem(dialogWindow(), IDOK)); },
        [] { pressKey(VK_RETURN); },
    };
    for (const auto& press : presses) {
        SettingsDialog dialog;
        display.then(press);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.okClicks, 1);
    }
}

TEST_F(DialogFrameworkTest, CancelButtonCloseBoxAndCloseRequestCancel)
{
    // The Cancel button, the close box's command, posted as the system does, and a bare WM_CLOSE
    // sent directly.
    const std::function<void()> cancels[] = {
        [] { click(GetDlgItem(dialogWindow(), IDCANCEL)); },
        [] { PostMessageA(dialogWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); },
        [] { SendMessageA(dialogWindow(), WM_CLOSE, 0, 0); },
    };
    for (const auto& cancel : cancels) {
        SettingsDialog dialog;
        display.then(cancel);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.okClicks, 0);
    }
}

TEST_F(DialogFrameworkTest, CloseWhileOpeningEndsAsCancelWithoutShowing)
{
    SettingsDialog dialog;
    // The close arrives inside OnInitDialog, so no step is queued: DoModal has to return by itself
    // without ever showing the window.
    dialog.whileOpening = [](SettingsDialog& d) { d.SendMessage(WM_CLOSE); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DialogFrameworkTest, HelpKeyReachesTheApplication)
{
    SettingsDialog dialog;
    // The counter belongs to the shared application object and may hold another test's count.
    theTestApp.helpCommands = 0;
    // F1 becomes the command ID_HELP, which SettingsDialog's map lacks, so it is routed on to the
    // application. Escape is a separate, later step, so the dialog is still open when the key is
    // handled.
    display.then([] { pressKey(VK_F1); });
    display.then([] { pressKey(VK_ESCAPE); });
    dialog.DoModal();
    EXPECT_EQ(theTestApp.helpCommands, 1);
}

TEST_F(DialogFrameworkTest, MinimisedDialogPaintsItsIconAndGivesItForDragging)
{
    SettingsDialog dialog;
    LRESULT dragIcon = 0;
    display.then([&] {
        // One paint in the normal state and one minimised, so OnPaint takes each of its branches
        // once and the count below is 2.
        SendMessageA(dialog.m_hWnd, WM_PAINT, 0, 0);
        SendMessageA(dialog.m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(IsIconic(dialog.m_hWnd));
        SendMessageA(dialog.m_hWnd, WM_PAINT, 0, 0);
        dragIcon = SendMessageA(dialog.m_hWnd, WM_QUERYDRAGICON, 0, 0);
        pressKey(VK_ESCAPE);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.paints, 2);
    EXPECT_EQ(dragIcon, reinterpret_cast<LRESULT>(dialog.icon));
}

// The screen the window system places windows on while it lives; 1024 x 768 again afterwards.
class Screen {
public:
    // The work area is the screen less its panels and need not start at 0, 0.
    Screen(int width, int height, RECT workArea) { winsys::setScreenSize(width, height, workArea); }
    ~Screen() { winsys::setScreenSize(1024, 768); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

// A shown top-level window at the place given, to own a dialog.
HWND makeOwner(RECT place)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "Owner";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(DialogFrameworkTest, TheDialogOpensCentredOverItsOwnerOrTheWorkAreaAndKeptOnIt)
{
    // The dialog is 368 x 384 pixels, frame included.
    const struct {
        const char* name;
        int width;
        int height;
        RECT workArea;
        std::optional<RECT> owner;
        // A minimised owner counts as none: the dialog is centred on the work area instead.
        bool ownerMinimized;
        // The expected top left corner. Without an owner on 1024 x 768 it is (1024 - 368) / 2 =
        // 328 and (768 - 384) / 2 = 192. Near the corner the owner's centre, 900, would give 900 -
        // 184 = 716, which is held at 1024 - 368 = 656. A work area 336 high cannot hold the
        // dialog, so its top edge, 24, wins.
        POINT place;
    } cases[] = {
        {"1024 x 768", 1024, 768, {0, 0, 1024, 768}, std::nullopt, false, {328, 192}},
        {"1920 x 1080, a panel below", 1920, 1080, {0, 0, 1920, 1040}, std::nullopt, false, {776, 328}},
        {"1280 x 1024, panels on the left and above", 1280, 1024, {64, 32, 1280, 1024}, std::nullopt, false,
         {488, 336}},
        {"a work area lower than the dialog", 640, 360, {0, 24, 640, 360}, std::nullopt, false, {136, 24}},
        {"over its owner", 1024, 768, {0, 0, 1024, 768}, RECT{500, 300, 900, 600}, false, {516, 258}},
        {"over its owner near the corner", 1024, 768, {0, 0, 1024, 768}, RECT{800, 600, 1000, 760}, false,
         {656, 384}},
        {"its owner minimized", 1024, 768, {0, 0, 1024, 768}, RECT{500, 300, 900, 600}, true, {328, 192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Screen screen(c.width, c.height, c.workArea);
        CWnd owner;
        if (c.owner) {
            owner.Attach(makeOwner(*c.owner));
            if (c.ownerMinimized)
                ShowWindow(owner.m_hWnd, SW_MINIMIZE);
        }
        SettingsDialog dialog(c.owner ? &owner : nullptr);
        RECT seen{};
        display.then([&] {
            GetWindowRect(dialog.m_hWnd, &seen);
            pressKey(VK_ESCAPE);
        });
        // Forgets the owner's creation and showing, so that the first Shown below is the dialog's.
        display.changes.clear();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(seen.left, c.place.x);
        EXPECT_EQ(seen.top, c.place.y);
        EXPECT_EQ(seen.right - seen.left, 368);
        // Placed before it was shown: the display shows it there at once.
        auto shown = std::find_if(display.changes.begin(), display.changes.end(), [](const auto& change) {
            return change.second == winsys::WindowChange::Shown;
        });
        // Moves before the first Shown are allowed; one after it would mean the player sees the
        // dialog jump.
        EXPECT_TRUE(std::none_of(shown, display.changes.end(), [](const auto& change) {
            return change.second == winsys::WindowChange::Geometry;
        }));
        TearDown();
    }
}

TEST_F(DialogFrameworkTest, ADialogThatPlacesItselfAsItOpensStaysThere)
{
    SettingsDialog dialog;
    // SWP_NOSIZE makes the two zero sizes ignored. The place is far from the centred one, so
    // centring applied after the hook would be noticed.
    dialog.whileOpening = [](SettingsDialog& d) { SetWindowPos(d.m_hWnd, nullptr, 10, 20, 0, 0, SWP_NOSIZE); };
    RECT seen{};
    display.then([&] {
        GetWindowRect(dialog.m_hWnd, &seen);
        pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.left, 10);
    EXPECT_EQ(seen.top, 20);
}

TEST_F(DialogFrameworkTest, EntryPointRunsInitInstanceOnce)
{
    theTestApp.initialised = 0;
    EXPECT_EQ(AfxGetApp(), &theTestApp);
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_EQ(theTestApp.initialised, 1);
    // With a loop, the program runs until the quit request.
    theTestApp.runLoop = TRUE;
    // Queued before the loop starts, so the loop ends at once with exit code 0 instead of waiting
    // for messages.
    PostQuitMessage(0);
    EXPECT_EQ(AfxWinMain(), 0);
    theTestApp.runLoop = FALSE;
}

TEST(StringClass, TextFromTheStringTableFormattingAndJoining)
{
    // This test has no fixture, so it registers the string table itself.
    registerSampleResources();
    CString text;
    EXPECT_TRUE(text.LoadString(137));
    EXPECT_EQ(text.view(), u"Hardware sound acceleration");
    // A missing string both fails and empties the text, rather than leaving the one loaded before.
    EXPECT_FALSE(text.LoadString(134));
    EXPECT_TRUE(text.IsEmpty());
    text.Format(u"%d x %d", 1280, 1024);
    EXPECT_EQ(text.view(), u"1280 x 1024");
    CString joined = CString(u"a") + CString(u"b");
    joined += u'c';
    EXPECT_EQ(joined, CString(u"abc"));
    EXPECT_EQ(joined.GetLength(), 3);
}

} // namespace
