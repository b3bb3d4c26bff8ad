/*
 * Records desktop notifications sent over the session bus, so tests can inspect them once start()
 * has succeeded.
 */
#include "support/StandInNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QUuid>

// The UUID gives each server its own connection; connectToBus() would hand back an existing one
// for a repeated name.
StandInNotificationServer::StandInNotificationServer()
    : m_connectionName(
        QStringLiteral("notification-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

StandInNotificationServer::~StandInNotificationServer()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool StandInNotificationServer::start()
{
    QDBusConnection bus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    // The object goes up before the name, so whoever sees the name can already call Notify.
    return bus.isConnected()
        && bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
            QDBusConnection::ExportScriptableSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint StandInNotificationServer::Notify(const QString& appName, uint, const QString& icon,
    const QString& summary, const QString& body, const QStringList&, const QVariantMap& hints,
    int timeout)
{
    m_received.append({ appName, summary, body, timeout, icon, hints });
    // Ids count from 1, and a replacing call also gets a new one.
    return uint(m_received.size());
}
