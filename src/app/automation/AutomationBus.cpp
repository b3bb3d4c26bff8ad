#include "app/automation/AutomationBus.h"

#include "app/automation/AutomationLog.h"
#include "app/automation/NotesService.h"

#include <dbus/dbus.h>

#include <climits>

namespace {

// libdbus stops reading a connection while more than 63 MiB of received
// messages are alive, and starts again from whichever thread frees the
// last of them. That is our main thread, where the call ran, and QtDBus
// cannot re-enable its socket notifier from there: one huge call left the
// connection open, holding the name, and deaf. No limit, no stop; a single
// message is still bounded by libdbus (128 MiB).
void readWithoutPause(const QDBusConnection& bus)
{
    auto* connection = static_cast<DBusConnection*>(bus.internalPointer());
    if (connection == nullptr) return;
    dbus_connection_set_max_received_size(connection, LONG_MAX);
    dbus_connection_set_max_received_unix_fds(connection, LONG_MAX);
}

} // namespace

AutomationBus::AutomationBus(const QString& busName, QObject* parent)
    : QObject(parent), m_busName(busName)
{
    m_check.setInterval(kCheckIntervalMs);
    connect(&m_check, &QTimer::timeout, this, &AutomationBus::check);
    // Only a connection we had is made again: with no bus at the start,
    // trying again would only start bus daemons.
    open();
}

AutomationBus::~AutomationBus()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QDBusConnection AutomationBus::connection() const
{
    return QDBusConnection(m_connectionName);
}

void AutomationBus::open()
{
    if (!m_connectionName.isEmpty()) QDBusConnection::disconnectFromBus(m_connectionName);
    m_connectionName = QStringLiteral("skylatch-automation-%1").arg(++m_generation);
    QDBusConnection bus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    if (!bus.isConnected()) return;
    readWithoutPause(bus);
    if (!bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
            QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
            SLOT(disconnected())))
        qCWarning(lcAutomation) << "cannot follow the session bus connection; it is not remade";
}

void AutomationBus::disconnected()
{
    if (!m_check.isActive()) m_check.start();
    check();
}

SingleInstance::Claim AutomationBus::claimName()
{
    const QDBusConnection bus = connection();
    if (!bus.isConnected() || !bus.interface()) return SingleInstance::Claim::NoSessionBus;
    m_wantsName = requestName(QDBusConnectionInterface::DontQueueService)
        == QDBusConnectionInterface::ServiceRegistered;
    return m_wantsName ? SingleInstance::Claim::Owned : SingleInstance::Claim::TakenByAnother;
}

QDBusConnectionInterface::RegisterServiceReply AutomationBus::requestName(
    QDBusConnectionInterface::ServiceQueueOptions queue)
{
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = connection().interface()->registerService(
            m_busName, queue, QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() ? reply.value() : QDBusConnectionInterface::ServiceNotRegistered;
}

bool AutomationBus::serve(NotesService* service)
{
    m_service = service;
    return service != nullptr && service->registerOn(connection());
}

void AutomationBus::check()
{
    if (connection().isConnected() && !m_lost) {
        m_check.stop();
        return;
    }
    if (!m_lost) {
        qCWarning(lcAutomation) << "lost the session bus connection; reconnecting to serve"
                                << m_busName;
        m_lost = true;
    }
    open();
    const QDBusConnection bus = connection();
    // The bus is not back yet: the next check tries again.
    if (!bus.isConnected() || !bus.interface()) return;
    m_lost = false;
    m_check.stop();
    if (m_service) m_service->registerOn(bus);
    qCInfo(lcAutomation) << "reconnected to the session bus as" << bus.baseService();
    // The bus may not have dropped the old connection yet: wait in line for
    // the name rather than give it up.
    if (m_wantsName
        && requestName(QDBusConnectionInterface::QueueService)
            == QDBusConnectionInterface::ServiceNotRegistered)
        qCWarning(lcAutomation) << "cannot take" << m_busName << "again";
    Q_EMIT reconnected();
}
