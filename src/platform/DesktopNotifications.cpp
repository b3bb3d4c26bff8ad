/*
 * Sends a notification as an asynchronous D-Bus call and logs when it fails. notify() builds the
 * message and gives up at once without a session bus; otherwise a watcher receives the reply
 * later, so the caller learns nothing of the outcome.
 */
#include "platform/DesktopNotifications.h"

#include "platform/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

namespace { } // namespace

DBusDesktopNotifications::DBusDesktopNotifications(QObject* parent) : DesktopNotifications(parent)
{ }

void DBusDesktopNotifications::notify(const QString& summary, const QString& body)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The desktop entry lets the server group our notifications and offer
    // their settings under the program's name.
    const QVariantMap hints { { QStringLiteral("desktop-entry"), QStringLiteral("skylatch") } };
    // Notify takes its arguments by position: 0 replaces no earlier notification, the empty list
    // offers no actions, and -1 leaves the display time to the server.
    call << QStringLiteral("Skylatch") << quint32(0) << QStringLiteral("skylatch") << summary
         << body.toHtmlEscaped() << QStringList() << hints << qint32(-1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcNotifications) << "no session bus for the notification:" << summary;
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [summary](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<quint32> reply = *finished;
            if (reply.isError())
                qCWarning(lcNotifications)
                    << "notification not shown:" << summary << reply.error().message();
            // The watcher is still emitting its signal here, so it is deleted later from the event
            // loop.
            finished->deleteLater();
        });
}
