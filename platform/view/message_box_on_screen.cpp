/*
 * Translates a Windows message box type into Qt's icon and buttons, and Qt's chosen button back
 * into a Windows ID. The box is shown without blocking; its finished signal stores the answer,
 * which the caller polls through answer().
 */
#include "platform/view/message_box_on_screen.h"

#include "platform/windows/message_box.h"
#include "platform/windows/messages.h"

#include <QMessageBox>

namespace view {

namespace {

QMessageBox::Icon iconFor(UINT type)
{
    // The icon field holds a number, not separate flags: MB_ICONWARNING has the bits of both error
    // and question, so the masked value is compared whole.
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDOK;
    }
}

QString fromUtf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MessageBoxOnScreen::MessageBoxOnScreen(QWidget* owner, std::string_view text, std::string_view caption, UINT type)
    : box_(new QMessageBox(iconFor(type), fromUtf8(caption), fromUtf8(text), buttonsFor(type), owner)), owner_(owner)
{
    // Modality has to be set before show(), as it has no effect on a visible window.
    box_->setWindowModality(Qt::ApplicationModal);
    // The box's result is the standard button chosen.
    QObject::connect(box_, &QMessageBox::finished, box_, [this](int button) { answer_ = answerOf(button); });
    box_->show();
}

std::optional<int> MessageBoxOnScreen::answer() const
{
    // No value while the box is open and unanswered; the stored answer once there is one; 0 if the
    // box is gone without one.
    return box_ || answer_ ? answer_ : std::optional(0);
}

MessageBoxOnScreen::~MessageBoxOnScreen()
{
    // Harmless if the owner already destroyed the box, since box_ is then null.
    delete box_;
    // On Windows the owner of a box that closes becomes active; without a window manager nothing
    // else would give its window the keyboard again.
    if (owner_ && owner_->isVisible())
        owner_->activateWindow();
}

} // namespace view
