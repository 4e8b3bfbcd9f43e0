// The dialog as a screen reader finds it through Qt's accessibility: each window's role, name,
// shortcut and states, the list's lines, the actions a reader can take and the events it hears as
// the player works in the dialog.

#include "platform/view/accessible_list_line.h"
#include "platform/view/accessible_window.h"
#include "platform/view/window_geometry.h"
#include "platform/windows/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "tests/platform/view/accessibility_recorder.h"
#include "tests/platform/view/view_fixture.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace view_test;
using namespace windows_test;

namespace {

// The template gives the group box the id -1, as is usual for static controls, and GetDlgItem
// finds it by that.
constexpr int groupBoxId = -1;
// The sample dialog's controls by the names the tests give them, in the template's order.
const std::vector<std::pair<int, std::string>> controlNames{
    {IDOK, "OK"},        {IDCANCEL, "Cancel"},   {sampleIntroCheckId, "intro"},   {groupBoxId, "group"},
    {sampleListId, "list"}, {sampleLabelId, "label"}, {sampleCursorCheckId, "cursor"}, {sampleSoundCheckId, "sound"},
    {samplePictureId, "picture"},
};

QAccessibleInterface* accessible(HWND window)
{
    return view::accessibleWindow(window);
}

QAccessibleInterface* accessible(HWND dialog, int id)
{
    return accessible(GetDlgItem(dialog, id));
}

// A window without actions may have no action interface at all; that reads as an empty list.
QStringList actionsOf(QAccessibleInterface* iface)
{
    return iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
}

// The recorder lives as long as the fixture, so accessibility is on before a test creates its
// dialog. The dialogs are mostly modeless: no loop runs by itself, and a test calls settle or
// runQueued to let its input take effect.
class AccessibilityTest : public ViewTest {
protected:
    // The sample dialog, the options dialog's template, with 22 lines in its list and the fourth
    // selected, on the screen and active; what was heard as it came up is forgotten.
    HWND openDialog()
    {
        HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
        // Index 3 is the fourth line. Selecting by message sends the dialog no LBN_SELCHANGE, so
        // this does not look like a player's choice.
        SendMessageA(fillList(dialog), LB_SETCURSEL, 3, 0);
        // Activation comes from the platform some time later, and the focus events depend on it,
        // so it is awaited before the list of events is cleared.
        EXPECT_TRUE(QTest::qWaitForWindowActive(widgetOf(dialog)));
        settle(dialog);
        recorder.heard.clear();
        return dialog;
    }

    // Runs what the player's input queued, brings the widgets up to date and lets Qt raise what it
    // queued.
    static void settle(HWND dialog)
    {
        runQueued(dialog);
        // Called for its effect, bringing the widgets up to date; the result is not needed. It has
        // to follow the queued messages, whose changes it picks up, and precede processEvents,
        // which delivers what the update queued.
        widgetOf(dialog);
        QApplication::processEvents();
    }

    // What was heard, each event named by its window's name in the test.
    std::vector<std::string> heard(HWND dialog) const
    {
        std::vector<std::string> named;
        for (const AccessibilityRecorder::Heard& event : recorder.heard)
            named.push_back(describe(event, nameOf(dialog, event.window)));
        return named;
    }

    // The reverse of the controlNames table: tries each id until its control is the window.
    static std::string nameOf(HWND dialog, HWND window)
    {
        if (window == dialog)
            return "dialog";
        for (const auto& [id, name] : controlNames)
            if (GetDlgItem(dialog, id) == window)
                return name;
        // A window no test expects still gets a name, so its event shows up in a failed comparison
        // instead of vanishing.
        return "other";
    }

    AccessibilityRecorder recorder;
};

TEST_F(AccessibilityTest, TheOptionsDialogsTemplateAsAScreenReaderFindsIt)
{
    HWND dialog = openDialog();
    // In the template's order, which is also the order of the dialog's children. The list has no
    // text of its own to show as a name: it takes that of the label, although the label follows it
    // in the template.
    const struct {
        int id;
        QAccessible::Role role;
        QString name;
        std::string states;
        QStringList actions;
    } expected[] = {
        {IDOK, QAccessible::PushButton, "OK", "focusable+focused+default", {"Press"}},
        {IDCANCEL, QAccessible::PushButton, "Cancel", "focusable", {"Press"}},
        {sampleIntroCheckId, QAccessible::CheckBox, "IDS_Intro", "focusable+checkable", {"Toggle"}},
        {groupBoxId, QAccessible::Grouping, "", "", {}},
        {sampleListId, QAccessible::List, "VideoMode:", "focusable", {}},
        {sampleLabelId, QAccessible::StaticText, "VideoMode:", "", {}},
        {sampleCursorCheckId, QAccessible::CheckBox, "Check1", "focusable+checkable", {"Toggle"}},
        {sampleSoundCheckId, QAccessible::CheckBox, "Check1", "focusable+checkable", {"Toggle"}},
        {samplePictureId, QAccessible::Graphic, "", "", {}},
    };
    QAccessibleInterface* window = accessible(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), "Quorthal");
    EXPECT_EQ(stateNames(window->state()), "active");
    // An assertion, because the loop below uses the child index to index the expected array and
    // more children would run past its end.
    ASSERT_EQ(window->childCount(), static_cast<int>(std::size(expected)));
    for (int index = 0; index < window->childCount(); ++index) {
        const auto& want = expected[index];
        SCOPED_TRACE(want.id);
        QAccessibleInterface* control = window->child(index);
        // The same interface object is demanded, not just an equal one, whether it is reached
        // through the parent or from the window.
        ASSERT_EQ(control, accessible(dialog, want.id));
        EXPECT_EQ(window->indexOfChild(control), index);
        EXPECT_EQ(control->parent(), window);
        EXPECT_EQ(control->role(), want.role);
        EXPECT_EQ(control->text(QAccessible::Name), want.name);
        // No text in the template marks a mnemonic, so no control has a shortcut.
        EXPECT_EQ(control->text(QAccessible::Accelerator), "");
        EXPECT_EQ(stateNames(control->state()), want.states);
        EXPECT_EQ(actionsOf(control), want.actions);
    }
    // The first control in the template's order has the focus when the dialog comes up.
    EXPECT_EQ(window->focusChild(), accessible(dialog, IDOK));
    DestroyWindow(dialog);
}

TEST_F(AccessibilityTest, StatesFollowTheWindowSystem)
{
    const struct {
        const char* name;
        std::function<void(HWND dialog)> change;
        // The control whose states are read, which need not be the one changed: moving the focus
        // to Cancel is also checked on OK, which loses both "focused" and "default".
        int id;
        std::string states;
    } cases[] = {
        {"checked", [](HWND d) { SendDlgItemMessageA(d, sampleSoundCheckId, BM_SETCHECK, BST_CHECKED, 0); },
         sampleSoundCheckId, "focusable+checkable+checked"},
        {"pressed", [](HWND d) { SendDlgItemMessageA(d, IDCANCEL, BM_SETSTATE, TRUE, 0); }, IDCANCEL,
         "focusable+pressed"},
        {"the default button following the focus", [](HWND d) { SetFocus(GetDlgItem(d, IDCANCEL)); }, IDCANCEL,
         "focusable+focused+default"},
        {"and leaving the one before", [](HWND d) { SetFocus(GetDlgItem(d, IDCANCEL)); }, IDOK, "focusable"},
        {"disabled", [](HWND d) { EnableWindow(GetDlgItem(d, sampleCursorCheckId), FALSE); }, sampleCursorCheckId,
         "checkable+disabled"},
        {"in a disabled dialog", [](HWND d) { EnableWindow(d, FALSE); }, sampleListId, "disabled"},
        {"hidden", [](HWND d) { ShowWindow(GetDlgItem(d, sampleIntroCheckId), SW_HIDE); }, sampleIntroCheckId,
         "checkable+invisible"},
        {"the focus gone with the activation",
         [](HWND d) {
             // The deactivation is only posted, so the queue must run before the states can show
             // it. OK then loses "focused" but stays the default button.
             winsys::postWindowDeactivated(d, false);
             runQueued(d);
         },
         IDOK, "focusable+default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = openDialog();
        c.change(dialog);
        // Read straight after the change, without settling: the states have to come from the
        // window system's present state, not from a widget updated later.
        EXPECT_EQ(stateNames(accessible(dialog, c.id)->state()), c.states);
        DestroyWindow(dialog);
    }
}

TEST_F(AccessibilityTest, TheNameLeavesOutTheMnemonicsMarkWhichGivesTheShortcut)
{
    // A single & marks the next character and is left out of the name, && stands for one literal
    // &, and a & at the end is dropped. With two marks the first gives the shortcut: "&Fish &&
    // &chips" is "Fish & chips" with Alt+F. The shortcut's letter is upper case, beyond ASCII too.
    const struct {
        const char16_t* text;
        QString name;
        QString shortcut;
    } cases[] = {
        {u"Hardware cursor", "Hardware cursor", ""},
        {u"Hardware &cursor", "Hardware cursor", "Alt+C"},
        {u"Fish && chips", "Fish & chips", ""},
        {u"&Fish && &chips", "Fish & chips", "Alt+F"},
        {u"&\u00e4ppelsaft", "\u00e4ppelsaft", "Alt+\u00c4"},
        {u"cursor&", "cursor", ""},
    };
    HWND dialog = openDialog();
    // Fetched once and kept across the changes of text, so name and shortcut must be read anew at
    // each call.
    QAccessibleInterface* check = accessible(dialog, sampleCursorCheckId);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        SetWindowTextW(GetDlgItem(dialog, sampleCursorCheckId), c.text);
        EXPECT_EQ(check->text(QAccessible::Name), c.name);
        EXPECT_EQ(check->text(QAccessible::Accelerator), c.shortcut);
        // Without a shortcut the list of bindings must be empty, not hold an empty string.
        QStringList bindings = c.shortcut.isEmpty() ? QStringList() : QStringList{c.shortcut};
        EXPECT_EQ(check->actionInterface()->keyBindingsForAction("Toggle"), bindings);
    }
    DestroyWindow(dialog);
}

// Where a window lies in the dialog's client area.
RECT placeOf(HWND window)
{
    // GetWindowRect gives screen coordinates, while MoveWindow takes a child's place in its
    // parent's client area, so both corners are converted.
    RECT rect;
    GetWindowRect(window, &rect);
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    ScreenToClient(GetParent(window), &topLeft);
    ScreenToClient(GetParent(window), &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void moveTo(HWND window, LONG left, LONG top)
{
    // Only the position changes; width and height are taken from the present place.
    RECT rect = placeOf(window);
    MoveWindow(window, left, top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

TEST_F(AccessibilityTest, TheListIsNamedByTheLabelJustBeforeItAsTheDialogReads)
{
    const struct {
        const char* name;
        // Rearranges the controls. The list's name depends on what comes just before it by
        // position on the dialog, so moving windows is enough to change it.
        std::function<void(HWND dialog, HWND list, HWND label)> layout;
        QString listName;
    } cases[] = {
        {"the label above it, after it in the template", [](HWND, HWND, HWND) {}, "VideoMode:"},
        {"the label left of it on its row",
         [](HWND, HWND list, HWND label) {
             // The place is taken before anything moves. The list goes 80 to the right and the
             // label takes its old left edge, 20 below the list's top and so still beside it
             // rather than above.
             RECT place = placeOf(list);
             moveTo(list, place.left + 80, place.top);
             moveTo(label, place.left, place.top + 20);
         },
         "VideoMode:"},
        {"a check box between the label and the list",
         [](HWND dialog, HWND list, HWND) {
             // Puts the check box 16 above the list's top edge, making it the control just before
             // the list. A label further up no longer names the list, and the name is empty.
             RECT place = placeOf(list);
             moveTo(GetDlgItem(dialog, sampleIntroCheckId), place.left, place.top - 16);
         },
         ""},
        {"the label below it",
         [](HWND, HWND list, HWND label) { moveTo(label, placeOf(list).left, placeOf(list).bottom + 4); }, ""},
        {"the label hidden", [](HWND, HWND, HWND label) { ShowWindow(label, SW_HIDE); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = openDialog();
        HWND list = GetDlgItem(dialog, sampleListId);
        c.layout(dialog, list, GetDlgItem(dialog, sampleLabelId));
        // Asked directly after the move, so the name has to be worked out from the current layout.
        EXPECT_EQ(accessible(list)->text(QAccessible::Name), c.listName);
        DestroyWindow(dialog);
    }
}

// The lines' texts, and the lines that have each state given.
struct Lines {
    QStringList texts;
    std::vector<int> selected;
    std::vector<int> focused;
    std::vector<int> offscreen;

    // Compares the texts and all three index lists, so one expectation covers the whole state of a
    // list.
    bool operator==(const Lines&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Lines. Without it a failed comparison would print raw bytes.
void PrintTo(const Lines& lines, std::ostream* out)
{
    *out << lines.texts.join(",").toStdString() << " selected " << ::testing::PrintToString(lines.selected)
         << " focused " << ::testing::PrintToString(lines.focused) << " offscreen "
         << ::testing::PrintToString(lines.offscreen);
}

// Checks each line's role and its index in the parent on the way. The indices are gathered in
// rising order, so they can be compared directly with range.
Lines linesOf(QAccessibleInterface* list)
{
    Lines lines;
    for (int index = 0; index < list->childCount(); ++index) {
        QAccessibleInterface* line = list->child(index);
        EXPECT_EQ(line->role(), QAccessible::ListItem);
        EXPECT_EQ(list->indexOfChild(line), index);
        lines.texts.push_back(line->text(QAccessible::Name));
        QAccessible::State state = line->state();
        if (state.selected)
            lines.selected.push_back(index);
        if (state.focused)
            lines.focused.push_back(index);
        if (state.offscreen)
            lines.offscreen.push_back(index);
    }
    return lines;
}

// Both ends are included: range(11, 21) has eleven lines. A last line before the first gives an
// empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> lines;
    for (int line = first; line <= last; ++line)
        lines.push_back(line);
    return lines;
}

TEST_F(AccessibilityTest, TheListsLinesAreItsChildrenInViewOrNot)
{
    HWND dialog = openDialog();
    HWND list = GetDlgItem(dialog, sampleListId);
    QAccessibleInterface* accessibleList = accessible(list);
    QStringList texts;
    for (int line = 0; line < 22; ++line)
        texts.push_back(QString::number(line < 11 ? 10 + line % 10 : 20 + line % 10));
    // Ten lines and the top of an eleventh fit.
    EXPECT_EQ(linesOf(accessibleList), (Lines{texts, {3}, {}, range(11, 21)}));

    SetFocus(list);
    pressKey(VK_END);
    settle(dialog);
    EXPECT_EQ(linesOf(accessibleList), (Lines{texts, {21}, {21}, range(0, 11)}));
    // With the focus in the list, the dialog's focused child is the line itself, not the list.
    EXPECT_EQ(accessible(dialog)->focusChild(), accessibleList->child(21));

    QRect second = view::listLineInWindow(list, 15);
    QTest::mouseClick(controlOf(dialog, sampleListId), Qt::LeftButton, {}, second.center());
    settle(dialog);
    EXPECT_EQ(linesOf(accessibleList), (Lines{texts, {15}, {15}, range(0, 11)}));

    // The same lines offered as a table of one column: a row's number is the line's index, and a
    // cell is the very object the list gives as its child.
    QAccessibleTableInterface* table = accessibleList->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 22);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_EQ(table->selectedRows(), QList<int>{15});
    EXPECT_EQ(table->selectedCells(), QList<QAccessibleInterface*>{accessibleList->child(15)});
    EXPECT_EQ(table->cellAt(15, 0)->tableCellInterface()->rowIndex(), 15);
    DestroyWindow(dialog);
}

TEST_F(AccessibilityTest, OkAndCancelPressedByTheReaderEndTheDialogAsTheirButtonsDo)
{
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        // The action is taken while the modal dialog is open. The button's id coming back as the
        // result shows that the press went through the dialog's ordinary ending.
        INT_PTR result = runModal([button](HWND dialog) {
            accessible(dialog, button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        });
        EXPECT_EQ(result, button);
    }
}

TEST_F(AccessibilityTest, TheReadersActionsGoThroughTheWindowSystemAsTheClicksDo)
{
    // This and the helpers below return functions that take the dialog, because the table of cases
    // is built before any dialog exists. They capture by value, since the returned functions
    // outlive the helper's call.
    const auto act = [](int id, const QString& action) {
        return [id, action](HWND dialog) { accessible(dialog, id)->actionInterface()->doAction(action); };
    };
    const auto toggle = act(sampleCursorCheckId, QAccessibleActionInterface::toggleAction());
    const auto chooseLine = [](int line) {
        return [line](HWND dialog) {
            accessible(dialog, sampleListId)->child(line)->actionInterface()->doAction(
                view::AccessibleListLine::selectAction());
        };
    };
    // A second way to choose a line, through the table interface; it must have the same effect as
    // the line's own action.
    const auto selectRow = [](int line) {
        return [line](HWND dialog) { accessible(dialog, sampleListId)->tableInterface()->selectRow(line); };
    };
    const auto disable = [](int id) { return [id](HWND dialog) { EnableWindow(GetDlgItem(dialog, id), FALSE); }; };
    const std::function<void(HWND)> nothing = [](HWND) {};
    const struct {
        const char* name;
        std::function<void(HWND)> before;
        std::function<void(HWND)> action;
        // The control's id and notification code of each command the dialog should get. Choosing
        // the line already selected sends none, nor does acting on a disabled control.
        std::vector<std::pair<int, int>> commands;
        // The state of the cursor switch afterwards, looked at in every case, so an action on
        // another control must leave it unchecked.
        LRESULT check;
        // The selected line afterwards; 3, set by openDialog, where the case should not move it.
        LRESULT selection;
    } cases[] = {
        {"a switch toggled", nothing, toggle, {{sampleCursorCheckId, BN_CLICKED}}, BST_CHECKED, 3},
        {"a line chosen", nothing, chooseLine(7), {{sampleListId, LBN_SELCHANGE}}, BST_UNCHECKED, 7},
        {"a row of the table selected", nothing, selectRow(20), {{sampleListId, LBN_SELCHANGE}}, BST_UNCHECKED, 20},
        {"the selected line chosen again", nothing, chooseLine(3), {}, BST_UNCHECKED, 3},
        {"a disabled switch toggled", disable(sampleCursorCheckId), toggle, {}, BST_UNCHECKED, 3},
        {"a line of a disabled list chosen", disable(sampleListId), chooseLine(7), {}, BST_UNCHECKED, 3},
        {"a disabled OK pressed", disable(IDOK), act(IDOK, QAccessibleActionInterface::pressAction()), {},
         BST_UNCHECKED, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = openDialog();
        // Drops the commands sent while the dialog came up.
        commands.clear();
        c.before(dialog);
        c.action(dialog);
        // Queued with the player's input: nothing has happened yet.
        EXPECT_TRUE(commands.empty());
        // Only now does the action take effect, as a click waiting in the queue would.
        runQueued(dialog);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(SendDlgItemMessageA(dialog, sampleCursorCheckId, BM_GETCHECK, 0, 0), c.check);
        EXPECT_EQ(SendDlgItemMessageA(dialog, sampleListId, LB_GETCURSEL, 0, 0), c.selection);
        DestroyWindow(dialog);
    }
}

TEST_F(AccessibilityTest, TheReaderHearsWhatThePlayersStepsChange)
{
    const auto focusOn = [](int id) { return [id](HWND dialog) { SetFocus(GetDlgItem(dialog, id)); }; };
    const auto press = [](WPARAM key) { return [key](HWND) { pressKey(key); }; };
    // Clicks the Qt widget, so the input takes the whole way from Qt through the window system and
    // back to the events heard.
    const auto clickOn = [](int id, QPoint at) {
        return [id, at](HWND dialog) { QTest::mouseClick(controlOf(dialog, id), Qt::LeftButton, {}, at); };
    };
    // This and activate only post their change; the settle after the step carries it out.
    const auto deactivate = [](HWND dialog) { winsys::postWindowDeactivated(dialog, false); };
    const auto activate = [](HWND dialog) { winsys::postWindowActivated(dialog, WA_ACTIVE, std::nullopt); };
    // Takes a plain function pointer, so the lambdas handed to it must not capture anything.
    const auto sound = [](void (*change)(HWND sound)) {
        return [change](HWND dialog) { change(GetDlgItem(dialog, sampleSoundCheckId)); };
    };
    const std::function<void(HWND)> nothing = [](HWND) {};
    const struct {
        const char* name;
        // Brings the dialog into the state the step starts from; what it causes is not part of the
        // expected events.
        std::function<void(HWND)> before;
        std::function<void(HWND)> step;
        std::vector<std::string> heard;
    } cases[] = {
        {"Tab from OK to Cancel, the default button", nothing, press(VK_TAB),
         {"default OK", "default Cancel", "Focus Cancel"}},
        {"Shift+Tab from Cancel back to OK", focusOn(IDCANCEL), [](HWND) { pressShifted(VK_TAB); },
         {"default OK", "default Cancel", "Focus OK"}},
        {"Tab into the list, to its selected line", focusOn(sampleIntroCheckId), press(VK_TAB), {"Focus list:3"}},
        {"Down from one switch to the next", focusOn(sampleCursorCheckId), press(VK_DOWN), {"Focus sound"}},
        {"a click on a switch", nothing, clickOn(sampleCursorCheckId, {5, 5}),
         {"Focus cursor", "pressed cursor", "pressed cursor", "checked cursor"}},
        {"Space on a switch", focusOn(sampleSoundCheckId), press(VK_SPACE),
         {"pressed sound", "pressed sound", "checked sound"}},
        {"Down in the list", focusOn(sampleListId), press(VK_DOWN), {"Selection list:4", "Focus list:4"}},
        {"a click on a line, the focus coming to the list", nothing, clickOn(sampleListId, {10, 8}),
         {"Focus list:3", "Selection list:0", "Focus list:0"}},
        {"the dialog deactivated", nothing, deactivate, {"focused OK"}},
        {"the dialog active again", deactivate, activate, {"Focus OK"}},
        {"WM_SETTEXT filling a placeholder", nothing,
         sound([](HWND sound) { SetWindowTextW(sound, u"Hardware sound acceleration"); }), {"NameChanged sound"}},
        {"a switch disabled", nothing, sound([](HWND sound) { EnableWindow(sound, FALSE); }), {"disabled sound"}},
        {"a switch hidden", nothing, sound([](HWND sound) { ShowWindow(sound, SW_HIDE); }), {"ObjectHide sound"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = openDialog();
        c.before(dialog);
        // Lets everything from the preparation be heard before the list is cleared; otherwise it
        // would be counted with the step's events.
        settle(dialog);
        recorder.heard.clear();
        c.step(dialog);
        settle(dialog);
        EXPECT_EQ(heard(dialog), c.heard);
        DestroyWindow(dialog);
    }
}

TEST_F(AccessibilityTest, TheDialogComingUpIsHeardThenTheControlWithTheFocus)
{
    // Not openDialog, which would clear the very events this test is about.
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(dialog)));
    settle(dialog);
    std::vector<std::string> focus;
    // Keeps events whose text starts with "Focus". Changes of the state "focused" begin with a
    // small letter and are left out, so only arrivals of the focus are compared, and other events
    // may come between them.
    for (const std::string& event : heard(dialog))
        if (event.rfind("Focus", 0) == 0)
            focus.push_back(event);
    // The dialog has to be announced before its first control, so that a reader can say where the
    // player is before naming the button.
    EXPECT_EQ(focus, (std::vector<std::string>{"Focus dialog", "Focus OK"}));
    DestroyWindow(dialog);
}

} // namespace
