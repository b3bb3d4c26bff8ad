/*
 * Listens on Qt's X connection for a MANAGER client message that names this screen's tray
 * selection, and turns it into trayAnnounced(). The constructor stores the root window and atoms
 * that nativeEventFilter() later compares with. The filter returns false on every path, so Qt
 * still handles each event itself.
 */
#include "platform/SystemTrayWatcher.h"

#include "platform/X11Connection.h"

#include <QCoreApplication>
#include <QTimer>

SystemTrayWatcher::SystemTrayWatcher(QObject* parent) : QObject(parent)
{
    xcb_connection_t* c = X11Connection::qtConnection();
    // Without X11 m_root stays 0, so isWatching() is false and no filter is installed.
    if (!c) return;
    const int screen = X11Connection::defaultScreenNumber();
    m_managerAtom = X11Connection::atom(c, "MANAGER");
    m_selectionAtom = X11Connection::atom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    // The filter goes in before the root window sends us anything.
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_root = X11Connection::rootWindow(c, screen);
    X11Connection::addRootEvents(c, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

SystemTrayWatcher::~SystemTrayWatcher()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool SystemTrayWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!isWatching() || eventType != "xcb_generic_event_t") return false;
    if (!X11Connection::isManagerAnnouncement(static_cast<const xcb_generic_event_t*>(message),
            m_root, m_managerAtom, m_selectionAtom))
        return false;
    // Later: the filter runs inside Qt's dispatch.
    QTimer::singleShot(0, this, &SystemTrayWatcher::trayAnnounced);
    return false;
}
