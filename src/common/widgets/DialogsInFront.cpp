#include "common/widgets/DialogsInFront.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

DialogsInFront::DialogsInFront(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool DialogsInFront::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* dialog = static_cast<QWidget*>(watched);
    const Qt::WindowType type = dialog->windowType();
    if (!dialog->isWindow() || (type != Qt::Dialog && type != Qt::Sheet)
        || !qobject_cast<QDialog*>(dialog))
        return false;
    // The show event comes before the window is mapped: the hint goes to the
    // window manager with it (Qt makes the native window anew for it). Set on
    // the native window only, since changing the widget's flags now would
    // hide it again.
    if (QWindow* window = dialog->windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint);
    // Once mapped: Qt defers the request until the window manager has it.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->raise();
        dialog->activateWindow();
    });
    return false;
}
