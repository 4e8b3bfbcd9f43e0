// How the controls look in their states, from their own painting: pressed, hot under the pointer,
// the default push button, and the same picture while nothing changes in the model.

#include "platform/windows/dialog.h"
#include "platform/windows/display.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "tests/platform/view/view_fixture.h"
#include "tests/platform/windows/keyboard_keys.h"
#include "tests/platform/windows/sample_resources.h"
#include "tests/platform/windows/scripted_display.h"

#include <QApplication>
#include <QEvent>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace view_test;
using namespace windows_test;

namespace {

// The sample dialog, whose OK and Cancel end nothing.
INT_PTR quietProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

HWND openDialog()
{
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(sampleDialogId), nullptr, quietProc, 0);
}

// A control's picture, once the dialog has handled what was posted and the model's changes have
// reached the screen.
QImage picture(HWND dialog, QWidget* control)
{
    runQueued(dialog);
    view::openDisplay()->syncAll();
    return control->grab().toImage();
}

// The smallest rectangle that holds every pixel in which two pictures of one size differ.
QRect differences(const QImage& one, const QImage& other)
{
    QRect where;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y))
                where |= QRect(x, y, 1, 1);
    return where;
}

// Where the style draws a check box's box in its widget.
QRect checkBoxBox(QWidget* control)
{
    QStyleOptionButton option;
    option.initFrom(control);
    return control->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, control);
}

// The pointer moved onto the widget by the screen, from the dialog's corner, which no control
// covers (Qt drops a move to where the pointer already is), and gone again.
void movePointerOver(QWidget* control)
{
    QTest::mouseMove(control->parentWidget(), QPoint(1, 1));
    QTest::mouseMove(control, QPoint(6, 5));
}

void leave(QWidget* control)
{
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(control, &left);
}

// The pointer gone from the dialog's window, as the screen reports it to the window.
void leaveWindow(QWidget* control)
{
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(control->window()->windowHandle(), &left);
}

TEST_F(ViewTest, ControlsAreDrawnInTheirStateAndPlainAgainAfterIt)
{
    const struct {
        const char* name;
        int id;
        std::function<void(HWND dialog, QWidget* control)> enter;
        std::function<void(HWND dialog, QWidget* control)> leave;
        // Whether all that changes lies in the check box's box.
        bool inTheBox;
        // The control with the focus meanwhile, when not the one drawn: a push button with the focus
        // is the default button.
        int focusId = 0;
    } states[] = {
        {"a check box held by Space", sampleCursorCheckId,
         [](HWND dialog, QWidget*) { winsys::postKeyPress(dialog, spaceKey, u" "); },
         [](HWND dialog, QWidget*) {
             // Let go, the check box is clicked; its check put back, it is as it was.
             winsys::postKeyRelease(dialog, spaceKey);
             runQueued(dialog);
             SendDlgItemMessageA(dialog, sampleCursorCheckId, BM_SETCHECK, BST_UNCHECKED, 0);
         },
         true},
        {"a check box under the pointer", sampleCursorCheckId,
         [](HWND, QWidget* control) { movePointerOver(control); }, [](HWND, QWidget* control) { leave(control); },
         true},
        {"a push button held by Space", IDCANCEL,
         [](HWND dialog, QWidget*) { winsys::postKeyPress(dialog, spaceKey, u" "); },
         [](HWND dialog, QWidget*) { winsys::postKeyRelease(dialog, spaceKey); },
         false},
        {"a push button under the pointer", IDCANCEL, [](HWND, QWidget* control) { movePointerOver(control); },
         [](HWND, QWidget* control) { leave(control); }, false},
        {"a push button under the pointer, which then leaves the window", IDCANCEL,
         [](HWND, QWidget* control) { movePointerOver(control); }, [](HWND, QWidget* control) { leaveWindow(control); },
         false},
        {"a push button made the default", IDCANCEL,
         [](HWND dialog, QWidget*) { SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0); },
         [](HWND dialog, QWidget*) { SendMessageA(dialog, DM_SETDEFID, IDOK, 0); }, false, sampleIntroCheckId},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        HWND dialog = openDialog();
        SetFocus(GetDlgItem(dialog, state.focusId ? state.focusId : state.id));
        QWidget* control = controlOf(dialog, state.id);
        QImage plain = picture(dialog, control);

        state.enter(dialog, control);
        QImage inState = picture(dialog, control);
        EXPECT_NE(inState, plain);
        if (state.inTheBox) {
            EXPECT_TRUE(checkBoxBox(control).contains(differences(plain, inState)));
        }

        state.leave(dialog, control);
        EXPECT_EQ(picture(dialog, control), plain);
        DestroyWindow(dialog);
    }
}

TEST_F(ViewTest, HotIsDrawnFromTheModelsStateAlone)
{
    HWND dialog = openDialog();
    HWND button = GetDlgItem(dialog, IDCANCEL);
    QWidget* control = controlOf(dialog, IDCANCEL);
    QImage plain = picture(dialog, control);
    movePointerOver(control);
    QImage hot = picture(dialog, control);
    EXPECT_TRUE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_HOT);
    // Disabled and enabled again, the button is plain until the pointer moves over it again.
    EnableWindow(button, FALSE);
    EnableWindow(button, TRUE);
    EXPECT_EQ(picture(dialog, control), plain);
    QTest::mouseMove(control, QPoint(8, 6));
    EXPECT_EQ(picture(dialog, control), hot);
    leave(control);
    EXPECT_EQ(picture(dialog, control), plain);
    DestroyWindow(dialog);
}

TEST_F(ViewTest, PointerMovesThatChangeNothingCostNoPaintingAndLeaveThePictureAsItWas)
{
    HWND dialog = openDialog();
    for (int id : {IDOK, sampleCursorCheckId, sampleListId}) {
        SCOPED_TRACE(id);
        QWidget* control = controlOf(dialog, id);
        movePointerOver(control);
        QImage before = picture(dialog, control);
        QCoreApplication::processEvents();
        EventCounter paints(widgetOf(dialog), QEvent::Paint);
        EventCounter controlPaints(control, QEvent::Paint);
        for (int x = 7; x < 15; ++x)
            QTest::mouseMove(control, QPoint(x, 5));
        runQueued(dialog);
        view::openDisplay()->syncAll();
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.count, 0);
        EXPECT_EQ(controlPaints.count, 0);
        EXPECT_EQ(picture(dialog, control), before);
        leave(control);
    }
    DestroyWindow(dialog);
}

} // namespace
