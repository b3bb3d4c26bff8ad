/*
 * Asks whether to empty the trash in a modal warning that blocks until it is answered.
 */
#include "app/widgets/EmptyTrashAlert.h"

#include "app/NoteLifecycle.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

bool EmptyTrashAlert::confirmEmptyTrash(int count)
{
    const auto tr
        = [](const char* text) { return QCoreApplication::translate("EmptyTrashAlert", text); };
    QMessageBox alert(QMessageBox::Warning, QString(), NoteLifecycle::emptyTrashMessage(count));
    alert.setInformativeText(tr("You can’t undo this."));
    QPushButton* remove = alert.addButton(tr("Delete"), QMessageBox::DestructiveRole);
    alert.addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert.activateWindow();
    alert.exec();
    // Comparing with the Delete button itself means that Cancel or closing the dialog answers
    // false.
    return alert.clickedButton() == remove;
}
