#include "common/widgets/FrontAlert.h"

#include <QMessageBox>
#include <QTimer>

namespace FrontAlert {

int exec(QMessageBox& box)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Once the dialog is shown: Qt defers the request until the window
    // manager has mapped it.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    return box.exec();
}

} // namespace FrontAlert
