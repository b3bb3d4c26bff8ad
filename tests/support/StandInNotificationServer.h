#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A notification server of the test's own: it owns
// org.freedesktop.Notifications on a connection of its own to the session
// bus (a private one, from dbus-run-session) and records every Notify.
class StandInNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_DISABLE_COPY_MOVE(StandInNotificationServer)
public:
    struct Received {
        QString appName;
        QString summary;
        QString body;
        int timeout = 0;
        QString icon;
        QVariantMap hints;
    };

    StandInNotificationServer();
    ~StandInNotificationServer() override;

    // False when there is no session bus or the name is taken.
    bool start();
    const QList<Received>& received() const { return m_received; }
    // The server's own connection: a reply on it comes after every message
    // the bus routed to the server before.
    QDBusConnection connection() const { return QDBusConnection(m_connectionName); }

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& icon,
        const QString& summary, const QString& body, const QStringList& actions,
        const QVariantMap& hints, int timeout);

private:
    QString m_connectionName;
    QList<Received> m_received;
};
