/*
 * Puts a message box on the note, inserts a date picker into its layout and returns it without
 * waiting for an answer. The answer arrives later through the finished signal, which hands the
 * picked time to PeelAway::setTime.
 */
#include "note_window/widgets/peel/PeelTimeDialog.h"

#include "common/Clock.h"
#include "note_window/peel/PeelAway.h"
#include "note_window/widgets/chrome/NoteDialog.h"
#include "notes/NoteModel.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace PeelTimeDialog {

QMessageBox* open(NoteModel& note, Clock& clock, QWidget* window)
{
    // The picker shows and returns local time; the answer is turned back into UTC before it is
    // stored.
    const QDateTime now = clock.now().toLocalTime();
    auto* box
        = new QMessageBox(QMessageBox::NoIcon, QMessageBox::tr("Peel this note away at\u2026"),
            QMessageBox::tr("Peel this note away at\u2026"), QMessageBox::NoButton, window);
    box->setInformativeText(QMessageBox::tr("It lifts off the screen and moves to Recently "
                                            "Deleted, where you can restore it for 30 days."));
    box->setAttribute(Qt::WA_DeleteOnClose);

    auto* picker = new QDateTimeEdit(now.addSecs(3600), box);
    picker->setObjectName(QStringLiteral("peelTimePicker"));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    picker->setMinimumDateTime(now);
    picker->setFixedSize(230, 24);
    // The accessory goes under the texts: the buttons move down a row.
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* buttons = box->findChild<QDialogButtonBox*>();
    // This layout belongs to Qt's own message box, so both parts are checked before use. Removing
    // the buttons does not lower rowCount(): with 3 rows, the picker lands in row 3 and the
    // buttons in row 4.
    if (grid && buttons) {
        grid->removeWidget(buttons);
        const int row = grid->rowCount();
        grid->addWidget(picker, row, 1, 1, 1, Qt::AlignLeft);
        grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
    }

    QPushButton* set = box->addButton(QMessageBox::tr("Set Timer"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QMessageBox::tr("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(set);
    box->setEscapeButton(cancel);
    // Like the note's other dialogs: on the note, without a frame of its own.
    presentOnNote(*box, *window);
    NoteModel* model = &note;
    Clock* time = &clock;
    // The box is the window's child: the model outlives every answer.
    QObject::connect(box, &QMessageBox::finished, window, [model, time, box, set, picker] {
        // Cancel and Escape also finish the box, and then the note's time must stay as it was.
        if (box->clickedButton() == set)
            PeelAway::setTime(*model, picker->dateTime().toUTC(), time->now());
    });
    box->open();
    return box;
}

} // namespace PeelTimeDialog
