/*
 * Shows a warning box and blocks in its own event loop until it is answered.
 */
#include "app/EmptyTrashAlert.h"

#include "app/AppDelegate.h"

#include <QMessageBox>
#include <QPushButton>

bool confirmEmptyTrash(int count)
{
    QMessageBox alert(QMessageBox::Warning, QString(), AppDelegate::emptyTrashMessage(count));
    alert.setInformativeText(QStringLiteral("You can’t undo this."));
    QPushButton* remove = alert.addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    alert.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    alert.activateWindow();
    alert.exec();
    // Cancel, or Escape, which counts as Cancel here, gives false.
    return alert.clickedButton() == remove;
}
