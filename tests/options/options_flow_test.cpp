// The whole run on the window model without a screen: the application object chooses and loads
// the settings file, the dialog lists what the Direct3D framework finds on a described adapter,
// and what the player does ends in the file, or not.

#include "d3dapp/framework_globals.h"
#include "options/options_app.h"
#include "options/options_dialog.h"
#include "options/resources/options_resources.h"
#include "options/settings_file.h"
#include "platform/alloc/velmet_test.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/win32/win32_test.h"
#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_box.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/points.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/core/log_capture.h"
#include "tests/platform/win32/temp_folder.h"
#include "tests/platform/windows/scripted_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using windows_test::click;
using windows_test::pressKey;
using windows_test::pressShifted;

// Modes out of order, repeated at other refresh rates and formats, and some below 1024 x 768.
constexpr const char* desktopAdapter = "adapter\n"
                                       "desktop X8R8G8B8 1280x1024 60\n"
                                       "mode X8R8G8B8 1280x1024 60 75\n"
                                       "mode X8R8G8B8 800x600 60\n"
                                       "mode X8R8G8B8 1024x768 60 75\n"
                                       "mode X8R8G8B8 1280x960 60\n"
                                       "mode X8R8G8B8 1024x600 60\n"
                                       "mode X8R8G8B8 1600x1200 60\n"
                                       "mode R5G6B5 1024x768 60 75\n"
                                       "device HAL\n";
// Follows from the description above: 800 x 600 and 1024 x 600 are too small, and other refresh
// rates or R5G6B5 add no second line. The order is numeric, by width and then height; sorted as
// text, 1280 x 1024 would come before 1280 x 960.
const std::vector<std::string> desktopLines{"1024 x 768", "1280 x 960", "1280 x 1024", "1600 x 1200"};

std::string testData(const std::string& name)
{
    // Binary, so that the line endings of the samples are compared byte for byte. A file that
    // cannot be opened gives an empty string, not an error.
    std::ifstream in(std::string(OPTIONS_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A settings file in the formatted layout, from the lines of "UserData" (null: no such object).
std::string settingsText(const std::optional<std::vector<std::string>>& userData)
{
    std::string text = "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<root>\r\n    <object name=\"Profile\">\r\n"
                       "        <object name=\"Game\">\r\n"
                       "            <integer name=\"Difficulty\" value=\"1\" />\r\n"
                       "        </object>\r\n";
    // An empty vector and no vector differ: the first writes a UserData object without keys, the
    // second leaves the object out, and OK treats the two cases differently.
    if (userData) {
        text += "        <object name=\"UserData\">\r\n";
        for (const std::string& line : *userData)
            text += "            " + line + "\r\n";
        text += "        </object>\r\n";
    }
    return text + "    </object>\r\n</root>\r\n";
}

std::string integerLine(const char* name, int value)
{
    return "<integer name=\"" + std::string(name) + "\" value=\"" + std::to_string(value) + "\" />";
}

std::string booleanLine(const char* name, bool value)
{
    return "<boolean name=\"" + std::string(name) + "\" value=\"" + (value ? "true" : "false") + "\" />";
}

std::vector<std::string> userData(int width, int height, bool cursor, bool sound, bool intro)
{
    // Keys stand in alphabetical order, height before width, although the parameters come width
    // first: a call with 1280, 1024 writes DisplayModeHeight 1024 and then DisplayModeWidth 1280.
    // Files are compared as whole text, so the order must match what the program writes.
    return {integerLine("DisplayModeHeight", height), integerLine("DisplayModeWidth", width),
            booleanLine("HWCursor", cursor), booleanLine("HWSound", sound), booleanLine("Intro", intro)};
}

// What the open dialog shows.
struct Shown {
    std::vector<std::string> lines;
    // Starts at -2 because -1 is a real answer, LB_ERR for a list without a selection. The check
    // states can start at -1, which BM_GETCHECK does not return.
    int selection = -2;
    int cursor = -1;
    int sound = -1;
    int intro = -1;
    std::vector<std::string> texts; // label, cursor, sound, intro

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "lines " << ::testing::PrintToString(shown.lines) << ", selection " << shown.selection << ", cursor "
         << shown.cursor << ", sound " << shown.sound << ", intro " << shown.intro << ", texts "
         << ::testing::PrintToString(shown.texts);
}

HWND dialogWindow()
{
    // Right only while the dialog is the active window, so it is meant for steps that run during
    // DoModal, not before or after it.
    return GetActiveWindow();
}

std::string windowText(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

Shown shownNow()
{
    HWND dialog = dialogWindow();
    Shown shown;
    auto list = [&](UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return static_cast<int>(SendDlgItemMessageA(dialog, optionsSizeListId, message, wParam, lParam));
    };
    for (int i = 0; i < list(LB_GETCOUNT); ++i) {
        // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, so the buffer is
        // one longer; passing c_str() below drops that extra character again.
        std::string line(static_cast<std::size_t>(list(LB_GETTEXTLEN, i)) + 1, '\0');
        list(LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        shown.lines.emplace_back(line.c_str());
    }
    shown.selection = list(LB_GETCURSEL);
    auto check = [&](int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0)); };
    shown.cursor = check(optionsCursorCheckId);
    shown.sound = check(optionsSoundCheckId);
    shown.intro = check(optionsIntroCheckId);
    for (int id : {optionsSizeLabelId, optionsCursorCheckId, optionsSoundCheckId, optionsIntroCheckId})
        shown.texts.push_back(windowText(GetDlgItem(dialog, id)));
    return shown;
}

const std::vector<std::string> controlTexts{"Video mode:", "Hardware cursor", "Hardware sound acceleration",
                                            "Intro movie"};

// Runs the real application object and dialog in a temporary folder laid out like an installation.
// A test usually writes the settings file first, then calls run, which loads it, opens the dialog,
// plays the player's part from inside the modal loop and returns the dialog's result; the file is
// read back afterwards.
class OptionsFlowTest : public ::testing::Test {
protected:
    static constexpr const char* install = "Games/Quorthal";
    static constexpr const char* shippedCopy = "Games/Quorthal/Configs/proData.xml";

    void SetUp() override
    {
        windows_test::reset();
        // A fatal report of an earlier test would silence the framework's boxes.
        g_fatalErrorShown = false;
        useAdapters(desktopAdapter);
        temp.makeFolder(install);
        // The program looks for its settings under Configs in the current directory, so the
        // process has to stand in the install folder before an application object is made.
        std::filesystem::current_path(temp.path() / install);
    }
    void TearDown() override
    {
        windows_test::reset();
        unsetenv(d3d9_test::adapterDescriptionVariable());
    }

    void useAdapters(const std::string& description)
    {
        temp.write("adapters.d3d9", description);
        // The variable belongs to the process, so TearDown removes it. A second call in a test
        // replaces the description from SetUp, but has to come before the run that should see it.
        setenv(d3d9_test::adapterDescriptionVariable(), temp.host("adapters.d3d9").c_str(), 1);
    }

    // Runs the program's application object and its dialog: what the dialog showed once open,
    // then the player's action. Returns the dialog's result.
    INT_PTR run(const std::function<void()>& action, Shown* shown = nullptr)
    {
        // A new object for each run: the settings file is chosen and loaded here, so a later run
        // sees what was written in between. It has to outlive the dialog, which works on its
        // settings.
        ZorvanOptionsApp app;
        return runDialog(action, shown);
    }

    // The same with the application object that exists.
    INT_PTR runDialog(const std::function<void()>& action, Shown* shown = nullptr)
    {
        ZorvanOptionsDlg dialog;
        // Queued before DoModal, which returns only when the dialog has ended; the callback runs
        // at the dialog's first wait for input. The state is read before the action, since the
        // action may close the dialog.
        display.then([&] {
            if (shown)
                *shown = shownNow();
            action();
        });
        return dialog.DoModal();
    }

    // The same with one step of the player's per wait for input, so that each step finds what
    // the ones before it did.
    INT_PTR runSteps(const std::vector<std::function<void()>>& steps)
    {
        return run([&] {
            // Needs at least one step, as front() of an empty vector is undefined. The first runs
            // at once in the opening callback; the rest are queued, one for each later wait.
            steps.front()();
            for (auto step = steps.begin() + 1; step != steps.end(); ++step)
                display.then(*step);
        });
    }

    static void selectLine(int index)
    {
        // LB_SETCURSEL sends the dialog no selection notice, unlike a click or a key, so OK has to
        // read the selection from the list itself.
        SendDlgItemMessageA(dialogWindow(), optionsSizeListId, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    static void toggle(int checkBox) { click(GetDlgItem(dialogWindow(), checkBox)); }
    static HWND sizeList() { return GetDlgItem(dialogWindow(), optionsSizeListId); }

    // Members are destroyed in reverse order, so temp, declared first, goes last: the display and
    // the directory guard are finished before the folder they worked in is removed.
    TempFolder temp;
    CurrentDirectoryGuard keepDirectory;
    // Without a documents folder there is no player copy, so the tests work on the shipped file
    // unless they set a folder of their own.
    win32_test::ScopedDocumentsFolder noDocuments{std::nullopt};
    windows_test::ScriptedDisplay display;
};

TEST_F(OptionsFlowTest, ListsEachSizeOnceAscendingAndShowsTheStoredSettings)
{
    // A stored size selects its line: 1280 x 1024 is index 2. One that is not offered selects
    // none, -1. With no stored size the first line is selected, and missing switches read as
    // cursor off, sound and intro on.
    const struct {
        const char* name;
        std::optional<std::vector<std::string>> userData;
        Shown expected;
    } cases[] = {
        {"all keys", userData(1280, 1024, true, false, false), {desktopLines, 2, 1, 0, 0, controlTexts}},
        {"size not offered", userData(1152, 864, false, true, true), {desktopLines, -1, 0, 1, 1, controlTexts}},
        {"only Intro", std::vector<std::string>{booleanLine("Intro", false)}, {desktopLines, 0, 0, 1, 0, controlTexts}},
        {"no UserData", std::nullopt, {desktopLines, 0, 0, 1, 1, controlTexts}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.write(shippedCopy, settingsText(c.userData));
        Shown shown;
        EXPECT_EQ(run([] { pressKey(VK_ESCAPE); }, &shown), IDCANCEL);
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(OptionsFlowTest, OkWritesTheChoicesIntoTheFile)
{
    temp.write(shippedCopy, testData("shipped.xml"));
    EXPECT_EQ(run([] {
        selectLine(2);
        toggle(optionsCursorCheckId);
        toggle(optionsIntroCheckId);
        pressKey(VK_RETURN);
    }),
              IDOK);
    EXPECT_EQ(temp.read(shippedCopy), testData("after_ok.xml"));
}

TEST_F(OptionsFlowTest, OkCreatesMissingSwitchesButNeverTheSizeKeys)
{
    // UserData exists but is empty. The switches are created from the boxes: the cursor stays at
    // its default false, sound and intro go from true to false. The selected 1600 x 1200 leaves no
    // trace, because size keys are changed only where they exist.
    temp.write(shippedCopy, settingsText(std::vector<std::string>{}));
    EXPECT_EQ(run([] {
        selectLine(3);
        toggle(optionsSoundCheckId);
        toggle(optionsIntroCheckId);
        click(GetDlgItem(dialogWindow(), IDOK));
    }),
              IDOK);
    EXPECT_EQ(temp.read(shippedCopy),
              settingsText(std::vector<std::string>{booleanLine("HWCursor", false), booleanLine("HWSound", false),
                                                    booleanLine("Intro", false)}));
}

TEST_F(OptionsFlowTest, OkWithoutSelectionKeepsTheStoredSize)
{
    // 1152 x 864 is not on the adapter, so the list opens without a selection and OK has no size
    // to store. It must leave the keys alone instead of writing a size made from index -1.
    temp.write(shippedCopy, settingsText(userData(1152, 864, false, true, true)));
    EXPECT_EQ(run([] { pressKey(VK_RETURN); }), IDOK);
    EXPECT_EQ(temp.read(shippedCopy), settingsText(userData(1152, 864, false, true, true)));
}

TEST_F(OptionsFlowTest, CancelEscapeAndTheCloseBoxLeaveTheFileAsItWas)
{
    // Not in the writer's own layout, so that any rewrite would show.
    const std::string original = "<?xml version=\"1.0\"?>\n<!-- shipped -->\n<root><object name=\"P\">"
                                 "<object name=\"UserData\"><boolean name=\"Intro\" value=\"true\"/>"
                                 "</object></object></root>\n";
    // The third way posts the system command that the title bar's close box sends. Each is tried
    // after the selection and two boxes have changed, so there is something to lose.
    const std::function<void()> cancels[] = {
        [] { click(GetDlgItem(dialogWindow(), IDCANCEL)); },
        [] { pressKey(VK_ESCAPE); },
        [] { PostMessageA(dialogWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); },
    };
    for (const auto& cancel : cancels) {
        temp.write(shippedCopy, original);
        EXPECT_EQ(run([&] {
            selectLine(1);
            toggle(optionsCursorCheckId);
            toggle(optionsIntroCheckId);
            cancel();
        }),
                  IDCANCEL);
        EXPECT_EQ(temp.read(shippedCopy), original);
    }
}

TEST_F(OptionsFlowTest, MissingFileShowsTheDefaults)
{
    Shown shown;
    EXPECT_EQ(run([] { pressKey(VK_ESCAPE); }, &shown), IDCANCEL);
    EXPECT_EQ(shown, (Shown{desktopLines, 0, 0, 1, 1, controlTexts}));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Games/Quorthal/Configs"));
}

TEST_F(OptionsFlowTest, WithoutMemoryForTheSettingsTheDefaultsShowAndOkSaysNothingWasSaved)
{
    const std::string stored = settingsText(userData(1280, 1024, true, false, false));
    temp.write(shippedCopy, stored);
    // Held in an optional so that the constructor alone runs under the armed failure; the dialog
    // below needs its allocations to succeed.
    std::optional<ZorvanOptionsApp> app;
    {
        // The settings object is the application's first allocation.
        velmet_test::ScopedAllocationFailure noMemory(0);
        app.emplace();
    }
    ASSERT_EQ(app->settings(), nullptr);
    Shown shown;
    EXPECT_EQ(runDialog(
                  [&] {
                      // Return tries to save and fails, which leaves the dialog open behind the
                      // answered box; the Escape queued for the next wait is what ends it, hence
                      // IDCANCEL.
                      pressKey(VK_RETURN);
                      display.then([] { pressKey(VK_ESCAPE); });
                  },
                  &shown),
              IDCANCEL);
    EXPECT_EQ(shown, (Shown{desktopLines, 0, 0, 1, 1, controlTexts}));
    EXPECT_EQ(display.boxes, std::vector<std::string>{"Quorthal|The settings could not be saved.\n\nFile: " +
                                                      temp.host(shippedCopy) +
                                                      "\nReason: the file could not be read: "
                                                      "there was no memory to load it"});
    EXPECT_EQ(temp.read(shippedCopy), stored);
}

TEST_F(OptionsFlowTest, FileWithoutUserDataIsWrittenBackAsLoaded)
{
    // Both the layout and the number 01 differ from what the writer produces. The expected text
    // has 1 in the usual layout, so OK did rewrite the file; but with no UserData object the
    // player's choices have nowhere to go, and the object is not added.
    temp.write(shippedCopy, "<root><object name=\"Profile\"><object name=\"Game\">"
                            "<integer name=\"Difficulty\" value=\"01\"/></object></object></root>");
    EXPECT_EQ(run([] {
        selectLine(3);
        toggle(optionsCursorCheckId);
        pressKey(VK_RETURN);
    }),
              IDOK);
    EXPECT_EQ(temp.read(shippedCopy), settingsText(std::nullopt));
}

TEST_F(OptionsFlowTest, PlayerCopyIsTheFileThatOkWrites)
{
    // Takes the place of the fixture's empty setting for this test. Both copies exist, the
    // player's with the cursor off: it alone must be written, and the shipped one must stay
    // unchanged byte for byte.
    win32_test::ScopedDocumentsFolder documents(temp.host("Docs"));
    const std::string playerCopy = "Docs/My Games/Tavrun/Quorthal/save/default/proData.xml";
    temp.write(playerCopy, settingsText(userData(1024, 768, false, true, true)));
    temp.write(shippedCopy, testData("shipped.xml"));
    EXPECT_EQ(run([] {
        toggle(optionsCursorCheckId);
        pressKey(VK_RETURN);
    }),
              IDOK);
    EXPECT_EQ(temp.read(playerCopy), settingsText(userData(1024, 768, true, true, true)));
    EXPECT_EQ(temp.read(shippedCopy), testData("shipped.xml"));
}

TEST_F(OptionsFlowTest, FailedAttachShowsTheFatalBoxAndEndsAsCancel)
{
    useAdapters("runtime unavailable\n");
    temp.write(shippedCopy, testData("shipped.xml"));
    // The dialog ends before it waits for any input.
    bool opened = false;
    EXPECT_EQ(run([&] { opened = true; }), IDCANCEL);
    EXPECT_FALSE(opened);
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_NE(display.boxes[0].find("Game will now exit."), std::string::npos);
    EXPECT_EQ(temp.read(shippedCopy), testData("shipped.xml"));
}

TEST_F(OptionsFlowTest, ReferenceFallBackListsTheReferenceAdaptersModes)
{
    // HAL creation fails by description and REF is there to take over. The list must still be
    // filled after the switch, with its two sizes sorted like any other, and the warning box must
    // not end the run.
    useAdapters("adapter\n"
                "desktop X8R8G8B8 1280x1024 60\n"
                "mode X8R8G8B8 1280x1024 60\n"
                "mode X8R8G8B8 1024x768 60\n"
                "device HAL\n"
                "create-fails 0x8876017C\n"
                "device REF\n"
                "caps PresentationIntervals 0x80000001\n");
    temp.write(shippedCopy, testData("shipped.xml"));
    Shown shown;
    EXPECT_EQ(run([] { pressKey(VK_ESCAPE); }, &shown), IDCANCEL);
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"1024 x 768", "1280 x 1024"}));
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_NE(display.boxes[0].find("Switching to the reference rasterizer,"), std::string::npos);
}

TEST_F(OptionsFlowTest, TheApplicationRunsTheDialogOnceAndEndsTheProgram)
{
    temp.write(shippedCopy, testData("shipped.xml"));
    ZorvanOptionsApp app;
    display.then([] {
        toggle(optionsCursorCheckId);
        pressKey(VK_RETURN);
    });
    // InitInstance runs the dialog to its end and returns FALSE, which tells MFC to exit without
    // starting the message loop; no main window may be left set by then.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_NE(temp.read(shippedCopy), testData("shipped.xml"));
}

// The sizes of the 4K monitor, in the order the list shows them.
const std::vector<std::pair<int, int>> monitorSizes{
    {1024, 768},  {1152, 864},  {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},
    {1400, 1050}, {1440, 900},  {1600, 900},  {1600, 1024}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200},
    {2048, 1152}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3440, 1440}, {3840, 2160}};

using Step = std::function<void()>;

// A key pressed in a step of its own, so that it goes to the window that has the focus by then.
Step key(WPARAM virtualKey)
{
    return [virtualKey] { pressKey(virtualKey); };
}

Step shifted(WPARAM virtualKey)
{
    return [virtualKey] { pressShifted(virtualKey); };
}

void turnWheel(HWND window, int notches)
{
    // The high word is a signed amount: with a WHEEL_DELTA of 120, -4 notches are -480, sent as
    // 0xFE20. Positive values turn the list towards its first line.
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(notches * WHEEL_DELTA)), 0);
}

// A click on the scroll bar's upper arrow, as the display posts it.
void clickUpperArrow(HWND list)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    // A press on the non-client area carries screen coordinates, as rcScrollBar does. The release
    // goes out at once as a client message, because the mouse is captured while the arrow is held;
    // it ends the scrolling after a single line.
    PostMessageA(list, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTVSCROLL),
                 winsys::pointParam({bar.rcScrollBar.left + 5, bar.rcScrollBar.top + 5}));
    PostMessageA(list, WM_LBUTTONUP, 0, winsys::pointParam({105, 5}));
}

TEST_F(OptionsFlowTest, ALongListIsWalkedByKeysWheelAndScrollBarAndOkWritesTheSelectedSize)
{
    useAdapters(testData("monitor_22_sizes.d3d9"));
    constexpr int lineHeight = 13;
    // Tab goes from OK through Cancel and "Intro movie" to the list.
    const Step tab = key(VK_TAB);
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::pair<int, int> written;
    } cases[] = {
        {"Home", {tab, tab, tab, key(VK_HOME)}, monitorSizes.front()},
        {"Home then End", {tab, tab, tab, key(VK_HOME), key(VK_END)}, monitorSizes.back()},
        {"Up", {tab, tab, tab, key(VK_UP)}, monitorSizes[20]},
        {"Home then Down", {tab, tab, tab, key(VK_HOME), key(VK_DOWN)}, monitorSizes[1]},
        {"Page Up to the top line shown", {tab, tab, tab, key(VK_PRIOR)}, monitorSizes[12]},
        {"Home then Page Down", {tab, tab, tab, key(VK_HOME), key(VK_NEXT)}, monitorSizes[9]},
        {"a typed 2", {tab, tab, tab, [] { PostMessageA(GetFocus(), WM_CHAR, u'2', 0); }}, monitorSizes[16]},
        {"the wheel to the top and a click on the first line",
         {[] {
             turnWheel(sizeList(), 4);
             click(sizeList(), 10, 4);
         }},
         monitorSizes.front()},
        {"the wheel down past the end and a click on the last line",
         {[] {
             turnWheel(sizeList(), -4);
             turnWheel(sizeList(), 1);
             turnWheel(sizeList(), -1);
             click(sizeList(), 10, 9 * lineHeight + 4);
         }},
         monitorSizes.back()},
        {"the upper arrow and a click on the line at the top",
         {[] {
             // One press moves the top line from 12 to 11, so the first row is monitorSizes[11].
             clickUpperArrow(sizeList());
             click(sizeList(), 10, 4);
         }},
         monitorSizes[11]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.write(shippedCopy, settingsText(userData(3840, 2160, false, true, true)));
        // Checks the starting position as a step of its own, because it can only be asked while
        // the dialog is open; the numbers in the cases rest on it.
        std::vector<Step> steps{[] {
            // The stored size is the last line, shown at the bottom.
            EXPECT_EQ(SendMessageA(sizeList(), LB_GETCOUNT, 0, 0), 22);
            EXPECT_EQ(SendMessageA(sizeList(), LB_GETCURSEL, 0, 0), 21);
            EXPECT_EQ(SendMessageA(sizeList(), LB_GETTOPINDEX, 0, 0), 12);
        }};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        steps.push_back(key(VK_RETURN));
        EXPECT_EQ(runSteps(steps), IDOK);
        EXPECT_EQ(temp.read(shippedCopy),
                  settingsText(userData(c.written.first, c.written.second, false, true, true)));
    }
}

TEST_F(OptionsFlowTest, SpaceTogglesTheFocusedBoxAndShiftTabWalksBack)
{
    temp.write(shippedCopy, testData("shipped.xml"));
    const Step back = shifted(VK_TAB);
    const Step space = key(VK_SPACE);
    // Back from OK to "Hardware sound acceleration" and "Hardware cursor", which Space ticks;
    // back past the list to "Intro movie", which Space clears; back through Cancel to OK, which
    // Space presses.
    EXPECT_EQ(runSteps({back, back, space, back, back, space, back, back, space}), IDOK);
    SettingsFile stored("Configs\\proData.xml");
    EXPECT_TRUE(stored.getHWCursor());
    EXPECT_FALSE(stored.getIntro());
    // The default is false, so this also fails if the key had been lost; the focus passed this box
    // without changing it.
    EXPECT_TRUE(stored.getBool("HWSound", false));
}

TEST_F(OptionsFlowTest, AFailedSaveIsShownAndLoggedAndTheDialogStaysOpenUntilASaveWorks)
{
    namespace fs = std::filesystem;
    const fs::path settings = temp.path() / shippedCopy;
    const fs::path temporary = temp.path() / "Games/Quorthal/Configs/proData.xml.tmp";
    const struct {
        const char* name;
        std::function<void()> block;
        std::function<void()> unblock;
        const char* reason;
    } cases[] = {
        // A folder, not empty, where the new text is written first: the file cannot be replaced.
        {"a folder in the way", [&] { temp.write("Games/Quorthal/Configs/proData.xml.tmp/blocker", ""); },
         [&] { fs::remove_all(temporary); }, "Is a directory"},
        // No write permission: the file is not replaced, whoever runs the program.
        {"a read-only file", [&] { fs::permissions(settings, fs::perms(0444)); },
         [&] { fs::permissions(settings, fs::perms(0644)); }, "the file is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        temp.write(shippedCopy, testData("shipped.xml"));
        fs::permissions(settings, fs::perms(0644));
        c.block();
        const fs::perms blockedMode = fs::status(settings).permissions();
        std::vector<std::string> boxes;
        HWND boxOwner = nullptr;
        windows_test::answerMessageBoxes([&](HWND owner, std::string_view text, std::string_view caption, UINT type) {
            boxOwner = owner;
            EXPECT_EQ(type, MB_OK | MB_ICONERROR);
            boxes.push_back(std::string(caption) + "|" + std::string(text));
            return IDOK;
        });
        bool openAfterTheFailure = false;
        EXPECT_EQ(run([&] {
            toggle(optionsCursorCheckId);
            pressKey(VK_RETURN);
            // Runs at the next wait, when the box has been answered. The file must still hold its
            // old text and mode, and after unblock the same dialog saves without the choice being
            // made again.
            display.then([&] {
                EXPECT_EQ(boxOwner, dialogWindow());
                openAfterTheFailure = IsWindowVisible(dialogWindow());
                EXPECT_EQ(temp.read(shippedCopy), testData("shipped.xml"));
                EXPECT_EQ(fs::status(settings).permissions(), blockedMode);
                // Not exists(): in the first case a folder stands at this path. What must be
                // missing is a file left there by the failed save.
                EXPECT_FALSE(fs::is_regular_file(temporary));
                c.unblock();
                pressKey(VK_RETURN);
            });
        }),
                  IDOK);
        EXPECT_TRUE(openAfterTheFailure);
        // The file is named by its full path on this system.
        const std::string reason = c.reason;
        EXPECT_EQ(boxes, std::vector<std::string>{"Quorthal|The settings could not be saved.\n\nFile: " +
                                                  settings.string() + "\nReason: " + reason});
        EXPECT_EQ(log.messages(),
                  std::vector<std::string>{"Can't save settings file " + settings.string() + ": " + reason});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("\tERROR\t"), std::string::npos);
        std::string expected = testData("shipped.xml");
        const std::string unchecked = "\"HWCursor\" value=\"false\"";
        // The sample must contain this exact text; otherwise find gives npos and replace throws.
        expected.replace(expected.find(unchecked), unchecked.size(), "\"HWCursor\" value=\"true\"");
        EXPECT_EQ(temp.read(shippedCopy), expected);
    }
}

// A settings file that does not exist is not made, and one that exists but cannot be read (cut
// short, or saved by an editor as UTF-16) is never overwritten; OK says so instead of ending as
// if the choices were saved.
TEST_F(OptionsFlowTest, OkOnAMissingOrUnreadableFileSaysTheChoicesWereNotSavedAndCancelEndsTheDialog)
{
    const std::string shipped = testData("shipped.xml");
    // Widening byte by byte is a correct conversion only while shipped.xml is plain ASCII.
    std::u16string wide = u"\xFEFF" + std::u16string(shipped.begin(), shipped.end());
    const struct {
        const char* name;
        std::optional<std::string> bytes;
        const char* reason;
    } cases[] = {
        {"missing", std::nullopt, "the file does not exist"},
        {"cut short", shipped.substr(0, shipped.size() / 2),
         "the file could not be read: line 9, column 22: Error parsing Element."},
        {"UTF-16", std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2),
         "the file could not be read: it is UTF-16 text; it must be saved as UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::filesystem::remove_all(temp.path() / "Games/Quorthal/Configs");
        if (c.bytes)
            temp.write(shippedCopy, *c.bytes);
        std::vector<std::string> boxes;
        windows_test::answerMessageBoxes([&](HWND, std::string_view text, std::string_view, UINT type) {
            EXPECT_EQ(type, MB_OK | MB_ICONERROR);
            boxes.emplace_back(text);
            return IDOK;
        });
        bool openAfterOk = false;
        EXPECT_EQ(run([&] {
            toggle(optionsCursorCheckId);
            pressKey(VK_RETURN);
            display.then([&] {
                openAfterOk = IsWindowVisible(dialogWindow());
                pressKey(VK_ESCAPE);
            });
        }),
                  IDCANCEL);
        EXPECT_TRUE(openAfterOk);
        const std::string reason = c.reason;
        const std::string settings = temp.host(shippedCopy);
        EXPECT_EQ(boxes, std::vector<std::string>{"The settings could not be saved.\n\nFile: " + settings +
                                                  "\nReason: " + reason});
        EXPECT_EQ(log.messages(), std::vector<std::string>{"Can't save settings file " + settings + ": " + reason});
        if (c.bytes)
            EXPECT_EQ(temp.read(shippedCopy), *c.bytes);
        else
            EXPECT_FALSE(std::filesystem::exists(temp.path() / "Games/Quorthal/Configs"));
    }
}

TEST_F(OptionsFlowTest, AMessageBoxOpenedDuringADragLeavesTheDialogWorkingOnceItIsClosed)
{
    // No settings file: OK says so in a box.
    int boxes = 0;
    windows_test::answerMessageBoxes([&](HWND, std::string_view, std::string_view, UINT) {
        ++boxes;
        return IDOK;
    });
    HWND captureAfterTheBox = nullptr;
    auto onList = [](int y) { return windows_test::clientPointOnScreen(sizeList(), 10, y); };
    EXPECT_EQ(runSteps({
                  // The mouse held on the list and dragged, and Return pressed meanwhile.
                  [&] {
                      // The press gives the list the mouse capture, and Return reaches OK before
                      // any release: the box opens in the middle of the drag.
                      winsys::postMousePress(sizeList(), false, onList(4));
                      winsys::postMouseMove(sizeList(), onList(20));
                      pressKey(VK_RETURN);
                  },
                  // The box answered, the mouse let go, then a click on Cancel.
                  [&] {
                      // Read before the release is posted, which would clear the capture anyway
                      // and hide a leftover.
                      captureAfterTheBox = GetCapture();
                      winsys::postMouseRelease(sizeList(), onList(20));
                      HWND cancel = GetDlgItem(dialogWindow(), IDCANCEL);
                      POINT onCancel = windows_test::clientPointOnScreen(cancel, 5, 5);
                      // A capture still held by the list would take this press, so Cancel would
                      // not be pressed and the dialog would not end with IDCANCEL.
                      winsys::postMousePress(cancel, false, onCancel);
                      winsys::postMouseRelease(cancel, onCancel);
                  },
              }),
              IDCANCEL);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(captureAfterTheBox, nullptr);
}

} // namespace
