/*
 * Drives dialogs and message boxes made through the Windows API with Qt mouse, key and wheel
 * events, and checks both the state the API reports and what the widgets show. Input sent to a
 * widget waits in the program's message queue, so a case sends it, calls runQueued to let the
 * dialog take it, and then asks for the result. A change made through the API goes the other way:
 * syncAll brings it to the widgets before they are looked at again. Calls that block until
 * answered get the user's part beforehand, as a callback or a timer. The final case runs a
 * separate program without a display.
 */
#include "platform/windows/dialog.h"
#include "platform/windows/gdi.h"
#include "platform/windows/message_box.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/message_trace.h"
#include "platform/windows/scroll_bar.h"
#include "platform/windows/timers.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/view/view_fixture.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using namespace view_test;
using namespace windows_test;

namespace {

TEST_F(ViewTest, DialogIsShownAsWidgetsAtTheTemplateLayout)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    view::WindowWidget* widget = widgetOf(dialog);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->windowTitle(), QString("Quorthal"));
    EXPECT_EQ(widget->size(), QSize(362, 358));
    // Rectangles are in pixels relative to the dialog's widget: OK ends at x = 276 + 75 = 351 and
    // y = 320 + 26 = 346, inside the 362 by 358 area.
    EXPECT_EQ(controlOf(dialog, IDOK)->geometry(), QRect(276, 320, 75, 26));
    EXPECT_EQ(controlOf(dialog, sampleListId)->geometry(), QRect(24, 137, 119, 144));
    EXPECT_EQ(widget->findChildren<view::ControlWidget*>().size(), 9);
    DestroyWindow(dialog);
    // The display is asked by handle here, because the widget pointer fetched above is not to be
    // relied on once its window is destroyed.
    EXPECT_EQ(view::openDisplay()->windowWidget(dialog), nullptr);
}

TEST_F(ViewTest, ClicksOnACheckBoxAndOnOkReachTheDialog)
{
    // The callback plays the user while the modal dialog runs. The click on OK has to come last,
    // since it ends the dialog and gives runModal its result.
    INT_PTR result = runModal([](HWND dialog) {
        QTest::mouseClick(controlOf(dialog, sampleCursorCheckId), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(controlOf(dialog, IDOK), Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_EQ(result, IDOK);
    // The order counts as well as the content: the check box has to report its click before OK
    // does.
    const std::vector<std::pair<int, int>> expected{{sampleCursorCheckId, BN_CLICKED}, {IDOK, BN_CLICKED}};
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(checkAtOk, BST_CHECKED);
}

TEST_F(ViewTest, KeysAndTheCloseBoxEndTheDialog)
{
    struct Case {
        const char* name;
        // Each case's input gets a dialog of its own from runModal, so a Tab in one case does not
        // move the focus of the next.
        std::function<void(HWND)> user;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Enter", [](HWND dialog) { QTest::keyClick(widgetOf(dialog), Qt::Key_Return); }, IDOK},
        {"Escape", [](HWND dialog) { QTest::keyClick(widgetOf(dialog), Qt::Key_Escape); }, IDCANCEL},
        {"Tab then Enter", [](HWND dialog) {
             // Enter presses the button that has the focus. One Tab from where the dialog starts
             // therefore turns the answer from IDOK, as in the first case, into IDCANCEL.
             QTest::keyClick(widgetOf(dialog), Qt::Key_Tab);
             QTest::keyClick(widgetOf(dialog), Qt::Key_Return);
         }, IDCANCEL},
        {"close box", [](HWND dialog) { widgetOf(dialog)->close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runModal(c.user), c.result);
    }
}

TEST_F(ViewTest, MessageBoxIsShownAndAnswered)
{
    QString seenText;
    QString seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // Set before MessageBoxA is called, because that call returns only once the box is answered.
    // The timer fires in the event loop that runs while the box is up.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Copied out now and compared after MessageBoxA has returned, when the box can no longer
        // be asked.
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Not enough video memory.", "Ravod", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
    EXPECT_EQ(seenText, QString("Not enough video memory."));
    EXPECT_EQ(seenTitle, QString("Ravod"));
    EXPECT_EQ(seenIcon, QMessageBox::Warning);
}

// The WM_ACTIVATE messages a dialog of activationCountingProc heard: deactivations, activations.
int deactivations = 0;
// Both counters are globals because a dialog procedure is a plain function and can capture
// nothing. A case has to zero them before the stretch it wants to count.
int activations = 0;

INT_PTR activationCountingProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    // The state is in the low word of wParam; the high word tells whether the window is minimized
    // and has to be cut off. Activation by a click counts as an activation too, since it differs
    // from WA_INACTIVE.
    if (message == WM_ACTIVATE)
        ++(LOWORD(wParam) == WA_INACTIVE ? deactivations : activations);
    // TRUE for WM_INITDIALOG accepts the default focus. FALSE for the rest, WM_ACTIVATE included,
    // leaves the message to the dialog's default handling after it has been counted.
    return message == WM_INITDIALOG;
}

TEST_F(ViewTest, AMessageBoxOnTheScreenTakesTheActivationAtOnceAndGivesItBack)
{
    HWND dialog = openActiveDialog(activationCountingProc, sampleCursorCheckId);
    HWND check = GetDlgItem(dialog, sampleCursorCheckId);
    view::WindowWidget* widget = widgetOf(dialog);
    // Syncs before grabbing, so the picture shows the control's present state and not the one last
    // shown.
    auto checkPicture = [&] {
        view::openDisplay()->syncAll();
        return controlOf(dialog, sampleCursorCheckId)->grab().toImage();
    };
    // The check box as it looks while another program's window is active: no focus shown.
    winsys::postWindowDeactivated(dialog, false);
    runQueued(dialog);
    QImage inactive = checkPicture();
    // std::nullopt gives no list of keys held down, unlike the empty list in letGoOfEveryKey,
    // which says that none is.
    winsys::postWindowActivated(dialog, WA_ACTIVE, std::nullopt);
    runQueued(dialog);
    // Zeroed after the rehearsal above, whose own deactivation and activation would otherwise be
    // counted with the message box's.
    deactivations = activations = 0;
    // What holds while the box is up has to be kept here, because the activation, the focus and
    // the enabled state are back to normal once MessageBoxA returns.
    struct {
        HWND active, focus;
        BOOL enabled;
        QImage check;
        bool boxActive;
    } whileUp{};
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Read before qWaitForWindowActive lets further events in. The values thus show that
        // opening the box itself took the activation, without waiting for the screen to report it.
        whileUp = {GetActiveWindow(), GetFocus(), IsWindowEnabled(dialog), checkPicture(), false};
        // The screen's report of the dialog's deactivation waits in the queue as the box is answered.
        whileUp.boxActive = QTest::qWaitForWindowActive(box);
        box->button(QMessageBox::Ok)->click();
    });
    // The owner given is the check box, a child window. It is the dialog around it that is
    // disabled while the box is up and made active again afterwards.
    EXPECT_EQ(MessageBoxA(check, "The settings could not be saved.", "Quorthal", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_TRUE(whileUp.boxActive);
    EXPECT_EQ(whileUp.active, nullptr);
    EXPECT_EQ(whileUp.focus, nullptr);
    EXPECT_FALSE(whileUp.enabled);
    // The dialog alone is disabled: its controls look as in a dialog that is merely inactive.
    EXPECT_EQ(whileUp.check, inactive);
    // The screen makes the dialog's window active again, and its reports of the box's activation
    // and of the dialog's change nothing more.
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
    // First the screen's late reports are delivered, then the dialog takes them. Without both
    // steps a second WM_ACTIVATE could still be waiting when the counters are compared.
    QCoreApplication::processEvents();
    runQueued(dialog);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), check);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    // Exactly one of each: had the screen's reports been applied on top of what the box already
    // did, the counts would be 2.
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(activations, 1);
    DestroyWindow(dialog);
}

TEST_F(ViewTest, ScreenshotOfTheSampleDialog)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    SetWindowTextW(GetDlgItem(dialog, sampleLabelId), u"Video mode:");
    SetWindowTextW(GetDlgItem(dialog, sampleCursorCheckId), u"Hardware cursor");
    SetWindowTextW(GetDlgItem(dialog, sampleSoundCheckId), u"Hardware sound acceleration");
    SetWindowTextW(GetDlgItem(dialog, sampleIntroCheckId), u"Intro movie");
    for (const char16_t* line : {u"1024 x 768", u"1152 x 864", u"1280 x 960", u"1280 x 1024"})
        SendMessageW(GetDlgItem(dialog, sampleListId), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    // Indexes start at 0, so 2 selects the third line added if the list was empty before: 1280 x
    // 960.
    SendDlgItemMessageA(dialog, sampleListId, LB_SETCURSEL, 2, 0);
    SendDlgItemMessageA(dialog, sampleSoundCheckId, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(dialog, sampleIntroCheckId, BM_SETCHECK, BST_CHECKED, 0);
    // Grabbed after the texts and checks are set. The colour check below addresses this image by
    // its own pixels, x = 68 + 1 + 10 = 79 and y = 24 + 1 + 40 = 65, which match the dialog's
    // coordinates at a device pixel ratio of 1.
    QImage shot = widgetOf(dialog)->grab().toImage();
    std::filesystem::path file = std::filesystem::path(ZORVAN_SCREENSHOT_DIR) / "sample_dialog.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
    EXPECT_TRUE(std::filesystem::exists(file));
    // The banner's light band, 40 rows into the bitmap inside its one-pixel border.
    EXPECT_EQ(shot.pixelColor(68 + 1 + 10, 24 + 1 + 40), QColor(0xE8, 0xE0, 0xC0));
    DestroyWindow(dialog);
}

TEST_F(ViewTest, ChangesInTheDialogKeepItsWindowOnTheScreen)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    HWND list = fillList(dialog);
    view::WindowWidget* widget = widgetOf(dialog);
    // The native window's id, kept for comparison: a window made anew would come with another id
    // even if the widget object stayed the same.
    const WId native = widget->winId();
    EventCounter hides(widget, QEvent::Hide);
    // The changes run one after another on the same dialog, so each starts from what the previous
    // ones left, and the checks after the loop see their sum.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a size chosen", [&] { SendMessageA(list, LB_SETCURSEL, 21, 0); }},
        {"a switch toggled", [&] { QTest::mouseClick(controlOf(dialog, sampleCursorCheckId), Qt::LeftButton, {},
                                                     QPoint(5, 5)); }},
        {"the list scrolled", [&] { SendMessageA(list, LB_SETTOPINDEX, 0, 0); }},
        {"the focus moved", [&] { SetFocus(GetDlgItem(dialog, IDCANCEL)); }},
        {"the dialog's text changed", [&] { SetWindowTextW(dialog, u"Quorthal settings"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        // The click on the check box takes effect only when the dialog handles its messages; the
        // changes made by API calls are already in place. The sync then shows either kind.
        runQueued(dialog);
        view::openDisplay()->syncAll();
        // A window hidden and shown anew, or made anew, loses the pointer and the keys sent
        // meanwhile, and flickers.
        EXPECT_EQ(hides.count, 0);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(widget->winId(), native);
    }
    // Proof that the changes took place. If the click or the new title had been lost, the window
    // would also have stayed put and the loop would have passed for nothing.
    EXPECT_EQ(SendDlgItemMessageA(dialog, sampleCursorCheckId, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(widget->windowTitle(), QString("Quorthal settings"));
    DestroyWindow(dialog);
}

TEST_F(ViewTest, KeysTypedAheadGoWhereTheKeysBeforeThemMovedTheFocus)
{
    struct Case {
        const char* name;
        Qt::Key key;
        LRESULT selection;
    };
    const Case cases[] = {{"End", Qt::Key_End, 21}, {"a typed 2", Qt::Key_2, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
        HWND list = fillList(dialog);
        // The list follows "Intro" in the tab order. Both keys reach the view before the dialog
        // handles the first, as when the program is busy while the user types.
        SetFocus(GetDlgItem(dialog, sampleIntroCheckId));
        // Both keys go to the dialog's widget, not to a control. If the second were tied to the
        // focused control on arrival, it would go to the "Intro" check box and the list would not
        // move.
        QTest::keyClick(widgetOf(dialog), Qt::Key_Tab);
        QTest::keyClick(widgetOf(dialog), c.key);
        runQueued(dialog);
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selection);
        DestroyWindow(dialog);
    }
}

TEST_F(ViewTest, TheListScrollsByWheelAndScrollBarAndTakesTypedCharacters)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    HWND list = fillList(dialog);
    SendMessageA(list, LB_SETCURSEL, 21, 0);
    QWidget* widget = controlOf(dialog, sampleListId);
    auto top = [&] { return SendMessageA(list, LB_GETTOPINDEX, 0, 0); };
    ASSERT_EQ(top(), 12);
    QImage atTheEnd = widget->grab().toImage();

    // A notch of the wheel away from the player: three lines up, and the thumb moves.
    QWheelEvent wheel(QPointF(20, 20), widget->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    // sendEvent hands the wheel to the widget at once, but the list scrolls when the program takes
    // the message: from 12 to 12 - 3 = 9.
    runQueued(dialog);
    EXPECT_EQ(top(), 9);
    view::openDisplay()->syncAll();
    EXPECT_NE(widget->grab().toImage(), atTheEnd);

    // The scroll bar is the strip right of the 100-pixel client area: its upper arrow, then a
    // drag of the thumb to the top of the track.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(110, 6));
    runQueued(dialog);
    // One click on the arrow is one line: 9 becomes 8.
    EXPECT_EQ(top(), 8);
    SCROLLBARINFO bar{};
    // The caller has to fill in the size first; GetScrollBarInfo fails on a structure whose cbSize
    // is wrong.
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    // xyThumbTop counts from the top of the scroll bar, which starts below the list's one-pixel
    // border. The 2 puts the press inside the thumb and not on its edge.
    QPoint thumb(110, 1 + bar.xyThumbTop + 2);
    QTest::mousePress(widget, Qt::LeftButton, {}, thumb);
    // In a move no button changes, hence NoButton, while the left one is given as held. Without
    // the held button this would be a plain move and not a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(110, 10), widget->mapToGlobal(QPointF(110, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drag);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(110, 10));
    runQueued(dialog);
    EXPECT_EQ(top(), 0);
    // Scrolling by wheel, arrow and thumb leaves the selection alone, even with the selected line
    // out of sight.
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 21);

    // A click on the third line shown, then a typed "2": the first line beginning with it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(20, 1 + 2 * 13 + 4));
    runQueued(dialog);
    // The click was at y = 1 + 26 + 4 = 31, and (31 - 1) / 13 is row 2. The list is scrolled to
    // its top here, so the row is also the index.
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    // Sent to the dialog's widget; it reaches the list because the click before gave the list the
    // focus.
    QTest::keyClick(widgetOf(dialog), Qt::Key_2);
    runQueued(dialog);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 11);
    DestroyWindow(dialog);
}

TEST_F(ViewTest, AHeldSpaceClicksACheckBoxOnceHoweverTheServerRepeatsIt)
{
    const struct {
        const char* name;
        bool pairs;
    } servers[] = {
        {"repeated by presses alone", false},
        {"repeated as a release and a press that Qt marks as repeats", true},
    };
    for (const auto& server : servers) {
        SCOPED_TRACE(server.name);
        HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
        HWND check = GetDlgItem(dialog, sampleCursorCheckId);
        SetFocus(check);
        // The list of commands outlives the dialog, so the click of the first server's case would
        // otherwise show up in the second's.
        commands.clear();
        // The last argument is Qt's auto-repeat mark, which is what tells a repeated release from
        // the real one.
        auto send = [widget = widgetOf(dialog)](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
            QApplication::sendEvent(widget, &event);
        };
        send(QEvent::KeyPress, false);
        for (int repeat = 0; repeat < 20; ++repeat) {
            if (server.pairs)
                send(QEvent::KeyRelease, true);
            // With presses alone the repeats carry no mark and look like first presses; with pairs
            // both halves are marked.
            send(QEvent::KeyPress, server.pairs);
        }
        runQueued(dialog);
        // Still pushed, with no command yet, after 20 repeats. Were the marked releases taken as
        // real ones, each pair would click the box and toggle it.
        EXPECT_TRUE(SendMessageA(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
        EXPECT_TRUE(commands.empty());
        // The one release without the mark: this is what clicks the box.
        send(QEvent::KeyRelease, false);
        runQueued(dialog);
        EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{sampleCursorCheckId, BN_CLICKED}}));
        EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
        DestroyWindow(dialog);
    }
}

TEST_F(ViewTest, ADragOnTheListSelectsTheLineWhereTheMouseLetsGo)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    HWND list = fillList(dialog);
    QWidget* widget = controlOf(dialog, sampleListId);
    auto line = [](int index) { return QPoint(20, 1 + index * 13 + 4); };
    QTest::mousePress(widget, Qt::LeftButton, {}, line(0));
    for (int index : {1, 3, 4}) {
        QMouseEvent move(QEvent::MouseMove, line(index), widget->mapToGlobal(QPointF(line(index))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, line(4));
    runQueued(dialog);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(GetCapture(), nullptr);
    // The selection follows the mouse over several lines, yet the dialog is told of a single
    // change.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), std::pair<int, int>(sampleListId, LBN_SELCHANGE)), 1);
    DestroyWindow(dialog);
}

TEST_F(ViewTest, ALoopSleepsUntilInputOrItsNextTimer)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    // Nothing but the window system's timer can wake the loop before the watchdog does.
    bool watchdog = false;
    QTimer::singleShot(5000, [&] { watchdog = true; });
    // Started before SetTimer, so the time measured covers the whole of the timer's 100
    // milliseconds.
    QElapsedTimer elapsed;
    elapsed.start();
    SetTimer(dialog, 1, 100, nullptr);
    MSG message;
    // Other messages may come first and are passed over. Comparing with TRUE also stops the loop
    // at WM_QUIT, where GetMessageA returns 0, and at an error, where it returns -1.
    do
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    while (message.message != WM_TIMER);
    // One millisecond under the timer's 100 leaves room for rounding to whole milliseconds.
    EXPECT_GE(elapsed.elapsed(), 99);
    EXPECT_FALSE(watchdog);
    // Otherwise the timer would go on waking the waits counted below.
    KillTimer(dialog, 1);

    // Without a timer it sleeps until something comes: a wait or two, not a loop that spins.
    bool woken = false;
    QTimer::singleShot(300, [&] { woken = true; });
    int waits = 0;
    while (!woken) {
        // std::nullopt sets no limit to the wait. The QTimer that sets woken fires from within it,
        // and a wait that returned at once would push the count far past 10 in 300 milliseconds.
        view::openDisplay()->waitForInput(std::nullopt);
        ++waits;
    }
    EXPECT_LT(waits, 10);
    DestroyWindow(dialog);
}

// The display in use, with the times the loop woke counted: waits for input and looks at it.
class CountingDisplay : public winsys::Display {
public:
    // Puts itself in the place of the display it wraps, and the destructor puts that one back. The
    // wrapped display has to outlive this object.
    explicit CountingDisplay(winsys::Display& inner) : inner_(inner) { winsys::setDisplay(this); }
    ~CountingDisplay() override { winsys::setDisplay(&inner_); }
    CountingDisplay(const CountingDisplay&) = delete;
    CountingDisplay& operator=(const CountingDisplay&) = delete;

    void windowChanged(HWND window, winsys::WindowChange change) override { inner_.windowChanged(window, change); }
    bool waitForInput(std::optional<winsys::Milliseconds> timeout) override
    {
        // Counted on entry, so a wait that returns at once counts just like a long one.
        ++wakes;
        return inner_.waitForInput(timeout);
    }
    void pollInput() override
    {
        // Polls count as well: a loop that keeps looking instead of sleeping would otherwise go
        // unnoticed.
        ++wakes;
        inner_.pollInput();
    }
    std::unique_ptr<winsys::ShownMessageBox> openMessageBox(HWND owner, std::string_view text,
                                                            std::string_view caption, UINT type) override
    {
        return inner_.openMessageBox(owner, text, caption, type);
    }

    int wakes = 0;

private:
    // Held by reference and not owned.
    winsys::Display& inner_;
};

TEST_F(ViewTest, ALoopWithATimerFarAheadSleepsUntilInputComes)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    // The dialog shown and painted first: what is left is the wait.
    widgetOf(dialog);
    // Lets the first showing and painting run off, so that their messages do not wake the counted
    // loop.
    QTest::qWait(100);
    SetTimer(dialog, 1, 10000, nullptr);
    // Posted from a Qt timer while the loop below sleeps, long before the window's own timer is
    // due at 10000.
    QTimer::singleShot(300, [dialog] { PostMessageA(dialog, WM_USER, 0, 0); });
    // Made after the dialog is shown, so the count starts at 0 with the wait. It stays in place
    // until the end of the case and passes on the dialog's destruction too.
    CountingDisplay display(*view::openDisplay());
    QElapsedTimer elapsed;
    elapsed.start();
    MSG message;
    do
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    while (message.message != WM_USER);
    EXPECT_GE(elapsed.elapsed(), 299);
    // A few wakes are allowed for stray events. A loop that woke at short intervals to check the
    // distant timer would need far more in 300 milliseconds.
    EXPECT_LE(display.wakes, 5);
    DestroyWindow(dialog);
}

// The screen's report that no key is down on the keyboard, as when its window becomes active: the
// keys a case pressed count as up for the next.
void letGoOfEveryKey(HWND window)
{
    winsys::postWindowActivated(window, WA_ACTIVE, std::vector<winsys::KeyStroke>{});
}

TEST_F(ViewTest, KeysCarryTheScanCodeAndExtendedFlagOfTheKeyPressed)
{
    // X key codes of the evdev numbering, and what Windows reports for those keys.
    const struct {
        const char* name;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // These codes are the evdev ones plus 8. For the plain keys here that gives the scan code
        // directly: 24 - 8 = 16 = 0x10. Extended keys need a mapping: 116 - 8 = 108, yet the down
        // arrow is 0x50 with the extended flag.
        quint32 xKeyCode;
        QString text;
        // The character decides where it names a key of its own: code 24 gives 'A' when the layout
        // puts an A there. A letter of another alphabet has no such key, so the position decides
        // and gives 'Q'. Without any key code the character travels as VK_PACKET.
        WPARAM virtualKey;
        unsigned scanCode;
        bool extended;
    } cases[] = {
        {"a letter", Qt::Key_Q, Qt::NoModifier, 24, "q", 'Q', 0x10, false},
        {"the letter another layout puts there", Qt::Key_A, Qt::NoModifier, 24, "a", 'A', 0x10, false},
        {"a letter of another alphabet", 0x0419, Qt::NoModifier, 24, QString(QChar(0x0439)), 'Q', 0x10, false},
        {"-", Qt::Key_Minus, Qt::NoModifier, 20, "-", VK_OEM_MINUS, 0x0C, false},
        {"a digit typed with Shift", Qt::Key_Exclam, Qt::ShiftModifier, 10, "!", '1', 0x02, false},
        {"a keypad digit", Qt::Key_1, Qt::KeypadModifier, 87, "1", VK_NUMPAD0 + 1, 0x4F, false},
        {"the keypad's End without Num Lock", Qt::Key_End, Qt::KeypadModifier, 87, "", VK_END, 0x4F, false},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, 104, "\r", VK_RETURN, 0x1C, true},
        {"the keypad's /", Qt::Key_Slash, Qt::KeypadModifier, 106, "/", VK_DIVIDE, 0x35, true},
        {"an arrow", Qt::Key_Down, Qt::NoModifier, 116, "", VK_DOWN, 0x50, true},
        {"the right Ctrl", Qt::Key_Control, Qt::NoModifier, 105, "", VK_CONTROL, 0x1D, true},
        {"the right Alt", Qt::Key_Alt, Qt::NoModifier, 108, "", VK_MENU, 0x38, true},
        {"a character no key makes", Qt::Key_unknown, Qt::NoModifier, 0, QString(QChar(0xE9)), VK_PACKET, 0, false},
    };
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    // No focus in the dialog: the keys stay the dialog's.
    SetFocus(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key code goes in as the event's native scan code; the native virtual key and
        // modifiers are left at 0.
        QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.xKeyCode, 0, 0, c.text);
        QApplication::sendEvent(widgetOf(dialog), &event);
        MSG message;
        // Taken straight from the queue, before runQueued, because the raw message is what is
        // checked here.
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        // Alt is the system's key.
        EXPECT_EQ(message.message, c.virtualKey == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN);
        EXPECT_EQ(message.wParam, c.virtualKey);
        // Bits 16 to 23 of lParam hold the scan code and bit 24 the extended flag. The keypad's
        // Enter has 0x1C like the main one and differs by that flag alone.
        EXPECT_EQ((static_cast<DWORD>(message.lParam) >> 16) & 0xFF, c.scanCode);
        EXPECT_EQ(((static_cast<DWORD>(message.lParam) >> 24) & 1) != 0, c.extended);
        // Takes what the key left behind, so that the next case's PeekMessageA finds its own key
        // first.
        runQueued(dialog);
        letGoOfEveryKey(dialog);
    }
    DestroyWindow(dialog);
}

TEST_F(ViewTest, TabFindsShiftAsTheKeyboardReportsIt)
{
    const struct {
        const char* name;
        // Shift as the Tab's event reports it: still down, or let go in another window while the
        // dialog did not see that it had lost the keyboard.
        Qt::KeyboardModifiers modifiers;
        int focusAfter;
    } cases[] = {{"Shift held", Qt::ShiftModifier, sampleSoundCheckId}, {"Shift let go elsewhere", {}, IDCANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
        SetFocus(GetDlgItem(dialog, IDOK));
        // Shift goes down in both cases and no release is ever sent, so what the dialog has seen
        // so far says that it is held.
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50, 0, 0, "");
        QApplication::sendEvent(widgetOf(dialog), &shift);
        // Qt names a Tab with Shift Key_Backtab, so the key has to change along with the
        // modifiers.
        QKeyEvent tab(QEvent::KeyPress, c.modifiers ? Qt::Key_Backtab : Qt::Key_Tab, c.modifiers, 23, 0, 0, "");
        QApplication::sendEvent(widgetOf(dialog), &tab);
        runQueued(dialog);
        // From OK the focus goes back to the sound check box with Shift and on to Cancel without.
        // In the second case the Tab's own modifiers have to win over the earlier press of Shift.
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focusAfter));
        letGoOfEveryKey(dialog);
        DestroyWindow(dialog);
    }
}

TEST_F(ViewTest, AltGrComesAsCtrlAndAltAndTypesCharacters)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    SetFocus(nullptr);
    // AltGr+Q as a German keyboard types "@".
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier, 108, 0, 0, "");
    QApplication::sendEvent(widgetOf(dialog), &altGr);
    // GroupSwitchModifier is how Qt reports AltGr held; the event carries neither Ctrl nor Alt.
    QKeyEvent at(QEvent::KeyPress, Qt::Key_At, Qt::GroupSwitchModifier, 24, 0, 0, "@");
    QApplication::sendEvent(widgetOf(dialog), &at);
    // Message, key, and the lParam's high word: the scan code, the extended flag (0x100), the context
    // flag (0x2000, Alt down) and the previous-state flag (0x4000). The Ctrl is the keyboard's own:
    // it says nothing of Alt, and AltGr's press is no repeat.
    std::vector<std::tuple<UINT, WPARAM, DWORD>> taken;
    MSG message;
    // The mask 0x61FF is 0xFF + 0x100 + 0x2000 + 0x4000, the parts named above; other bits, such
    // as the one marking a release, are dropped.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        taken.emplace_back(message.message, message.wParam, (static_cast<DWORD>(message.lParam) >> 16) & 0x61FF);
    // AltGr's Alt is 0x2000 + 0x100 + 0x38 = 0x2138, the right Alt. With Ctrl down as well these
    // are WM_KEYDOWN and not WM_SYSKEYDOWN. The loop never calls TranslateMessage, so the WM_CHAR
    // has to come without it.
    const std::vector<std::tuple<UINT, WPARAM, DWORD>> expected{{WM_KEYDOWN, VK_CONTROL, 0x1D},
                                                                {WM_KEYDOWN, VK_MENU, 0x2138},
                                                                {WM_KEYDOWN, 'Q', 0x2010},
                                                                {WM_CHAR, '@', 0x2010}};
    EXPECT_EQ(taken, expected);
    letGoOfEveryKey(dialog);
    DestroyWindow(dialog);
}

TEST_F(ViewTest, AKeypadDigitChoosesTheLineItBegins)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    HWND list = fillList(dialog);
    SetFocus(list);
    QKeyEvent event(QEvent::KeyPress, Qt::Key_2, Qt::KeypadModifier, 88, 0, 0, "2");
    QApplication::sendEvent(widgetOf(dialog), &event);
    runQueued(dialog);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 11);
    DestroyWindow(dialog);
}

TEST_F(ViewTest, AReleaseEndsTheMouseHoldOfAControlDisabledMeanwhile)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    HWND list = fillList(dialog);
    QWidget* widget = controlOf(dialog, sampleListId);
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(20, 5));
    // The press has to be handled first: that is when the list takes the mouse, which the next
    // line makes sure of.
    runQueued(dialog);
    ASSERT_EQ(GetCapture(), list);
    // Disabled by its style alone, which leaves it holding the mouse.
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | static_cast<LONG>(WS_DISABLED));
    // A disabled window normally gets no mouse input. This release has to reach the list all the
    // same, or it would hold the mouse for good.
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(20, 5));
    runQueued(dialog);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(dialog);
}

// One line of the message trace, without its time and indentation.
struct TraceLine {
    std::string event;
    std::string window;
    std::string message;
    std::string wParam;
    std::string lParam;
    std::string source;
};

// Reads the trace as seven words a line and drops the first, the time. A file that cannot be
// opened gives an empty list, and an incomplete last line is left out.
std::vector<TraceLine> readTrace(const std::filesystem::path& file)
{
    std::vector<TraceLine> lines;
    std::ifstream in(file);
    std::string seconds;
    TraceLine line;
    // The >> operator skips the indentation and the line ends alike. A field that was empty or
    // held a space would therefore shift the ones after it.
    while (in >> seconds >> line.event >> line.window >> line.message >> line.wParam >> line.lParam >> line.source)
        lines.push_back(line);
    return lines;
}

// Writes a number as the trace is expected to, since the two are compared as text: 255 becomes
// "0xff", while 0 stays "0" without the prefix.
std::string hex(std::uintptr_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%#" PRIxPTR, value);
    return text;
}

TEST_F(ViewTest, TheMessageTraceFollowsAClickFromTheScreenToTheDialog)
{
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "view_test_trace.txt";
    winsys::setMessageTrace(file.c_str());
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    HWND check = GetDlgItem(dialog, sampleCursorCheckId);
    QTest::mouseClick(controlOf(dialog, sampleCursorCheckId), Qt::LeftButton, {}, QPoint(5, 5));
    runQueued(dialog);
    // Ends the trace before the dialog is destroyed, which keeps those messages out of it, and
    // before the file is read.
    winsys::setMessageTrace(nullptr);
    DestroyWindow(dialog);

    // The handles are used from here on as numbers to look for in the text, so it does not matter
    // that the windows are gone.
    const std::string box = hex(reinterpret_cast<std::uintptr_t>(check));
    const std::string owner = hex(reinterpret_cast<std::uintptr_t>(dialog));
    // WM_COMMAND carries the control's id in the low word and the notification in the high one.
    // BN_CLICKED is 0, so the number equals the id.
    const std::string clicked = hex(MAKEWPARAM(sampleCursorCheckId, BN_CLICKED));
    // The way of the click, in order, among the other lines.
    const std::vector<std::array<std::string, 4>> way{
        {"post", box, "WM_LBUTTONDOWN", "input"},  {"post", box, "WM_LBUTTONUP", "input"},
        {"get", box, "WM_LBUTTONDOWN", "input"},   {"dispatch", box, "WM_LBUTTONDOWN", "program"},
        {"get", box, "WM_LBUTTONUP", "input"},     {"dispatch", box, "WM_LBUTTONUP", "program"},
        {"send", owner, "WM_COMMAND", "program"},
    };
    std::vector<TraceLine> lines = readTrace(file);
    auto at = lines.begin();
    // Each search starts where the last one ended, which is what checks the order. It may start on
    // the line just found, because no step equals the one before it.
    for (const auto& [event, window, message, source] : way) {
        SCOPED_TRACE(event + " " + message);
        at = std::find_if(at, lines.end(), [&](const TraceLine& line) {
            return line.event == event && line.window == window && line.message == message && line.source == source;
        });
        ASSERT_NE(at, lines.end());
    }
    // The loop leaves at on the WM_COMMAND line, the last step. Its lParam is the handle of the
    // control that was clicked.
    EXPECT_EQ(at->wParam, clicked);
    EXPECT_EQ(at->lParam, box);
}

TEST_F(ViewTest, TheFocusedCheckBoxAndButtonShowTheFocus)
{
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, recordingProc, 0);
    for (int id : {sampleCursorCheckId, IDCANCEL}) {
        SCOPED_TRACE(id);
        QWidget* widget = controlOf(dialog, id);
        // Taken before SetFocus, as the picture to differ from; the control must not have the
        // focus yet.
        QImage without = widget->grab().toImage();
        SetFocus(GetDlgItem(dialog, id));
        view::openDisplay()->syncAll();
        EXPECT_NE(widget->grab().toImage(), without);
    }
    DestroyWindow(dialog);
}

// A plain TEST without the fixture: the program runs in a process of its own, and nothing of a
// dialog or display is needed here.
TEST(ProgramStart, WithoutADisplayTheProgramSaysSoAndFails)
{
    // env -u takes the variables away from the started program alone. QT_QPA_PLATFORM goes too,
    // since it could choose a platform that needs no display. Errors are joined to the output
    // because popen reads only that.
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                          ZORVAN_SAMPLE_PROGRAM + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    // Read to the end before pclose, so that the program is not cut off while it still writes.
    while (std::fgets(buffer, sizeof buffer, output))
        text += buffer;
    int status = pclose(output);
    // This is the wait status and not the bare exit code; it is 0 just when the program exits with
    // code 0.
    EXPECT_NE(status, 0);
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
}

} // namespace
