/*
 * Asks in a message box whether to let clicks through, and gives true only if the turn-on button
 * was the one clicked.
 */
#include "images/widgets/ClickThroughTip.h"

#include "common/widgets/FrontAlert.h"
#include "images/FloatingImageRules.h"

#include <QMessageBox>
#include <QPushButton>

bool ClickThroughTip::confirm(QWidget& parent)
{
    QMessageBox box(QMessageBox::Information, FloatingImageRules::clickThroughTipTitle(),
        FloatingImageRules::clickThroughTipTitle(), QMessageBox::NoButton, &parent);
    box.setInformativeText(FloatingImageRules::clickThroughTipText());
    QPushButton* on = box.addButton(FloatingImageRules::turnOnButton(), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(on);
    FrontAlert::exec(box);
    // Escape counts as Cancel here, so it gives false too.
    return box.clickedButton() == on;
}
