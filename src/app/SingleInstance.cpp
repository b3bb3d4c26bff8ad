/*
 * Claims a session bus name so that a second start can tell that the first is running.
 */
#include "app/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace SingleInstance {

Claim claim(const QString& busName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return Claim::NoSessionBus;
    // Without queueing, a later start gets its answer at once instead of waiting to inherit the
    // name.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = bus.interface()->registerService(busName, QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::Owned;
    return Claim::TakenByAnother;
}

} // namespace SingleInstance
