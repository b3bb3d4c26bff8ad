/*
 * Plays the portal as a D-Bus virtual object. Calls at or below the portal's path reach
 * handleMessage(), which chooses by interface and member, records the request, replies with a
 * request path and then sends the Response signal from that path. activate() and closeSession()
 * send signals when a test asks, the latter from the path that CreateSession stored. The response
 * codes are read as a call is handled, so they must be set before the client asks.
 */
#include "StandInPortal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

int connectionCount = 0;

// Turns a unique bus name into a path element, as portal paths require: ":1.42" becomes "1_42".
QString senderElement(const QString& uniqueName)
{
    QString sender = uniqueName;
    if (sender.startsWith(u':')) sender.remove(0, 1);
    return sender.replace(u'.', u'_');
}

} // namespace

// m_bus is opened under m_connectionName, so the name must stay declared before it in the class.
StandInPortal::StandInPortal(bool offersShortcuts)
    : m_offersShortcuts(offersShortcuts),
      m_connectionName(QStringLiteral("stand-in-portal-%1").arg(++connectionCount)),
      m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName))
{ }

StandInPortal::~StandInPortal()
{
    m_bus.unregisterObject(kPath, QDBusConnection::UnregisterTree);
    m_bus.unregisterService(kService);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool StandInPortal::start()
{
    // The object is registered before the name is taken, so a client that sees the name appear
    // finds it answering. SubPath brings in calls to the session paths below kPath as well.
    return m_bus.isConnected() && m_bus.registerVirtualObject(kPath, this, QDBusConnection::SubPath)
        && m_bus.registerService(kService);
}

QString StandInPortal::introspect(const QString&) const
{
    return {};
}

void StandInPortal::respond(const QDBusConnection& connection, const QString& request,
    uint response, const QVariantMap& results)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal << response << results;
    connection.send(signal);
}

bool StandInPortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString interface = message.interface();
    const QString member = message.member();
    const QList<QVariant> arguments = message.arguments();
    const QString sender = senderElement(message.service());

    if (interface == QLatin1String("org.freedesktop.DBus.Properties")
        && member == QLatin1String("Get")) {
        // value() yields an invalid QVariant past the end of the list, so a call with too few
        // arguments gets the error reply.
        if (m_offersShortcuts && arguments.value(0).toString() == kShortcuts
            && arguments.value(1).toString() == QLatin1String("version")) {
            // Properties.Get returns its value inside a variant, and the version is an unsigned
            // integer.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(1u))));
        } else {
            connection.send(message.createErrorReply(
                QDBusError::UnknownInterface, QStringLiteral("No such interface")));
        }
        return true;
    }
    if (m_offersShortcuts && interface == kShortcuts && member == QLatin1String("CreateSession")) {
        ++createSessionCalls;
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(0));
        // With sender ":1.42" and token "t1" this ends in /request/1_42/t1, a path the client can
        // work out and listen on before it calls.
        const QString request = kPath + QStringLiteral("/request/") + sender + u'/'
            + options.value(QStringLiteral("handle_token")).toString();
        sessionPath = kPath + QStringLiteral("/session/") + sender + u'/'
            + options.value(QStringLiteral("session_handle_token")).toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // The portal documents the handle as a string.
        respond(connection, request, sessionResponse,
            { { QStringLiteral("session_handle"), sessionPath } });
        return true;
    }
    if (m_offersShortcuts && interface == kShortcuts && member == QLatin1String("BindShortcuts")) {
        Bind bind;
        bind.signature = message.signature();
        bind.session = arguments.value(0).value<QDBusObjectPath>().path();
        // const selects QDBusArgument's reading functions; on a non-const object beginStructure()
        // would start writing. Each begin needs its matching end before the next entry can be
        // read.
        const QDBusArgument list = arguments.value(1).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Shortcut shortcut;
            list.beginStructure();
            list >> shortcut.id >> shortcut.properties;
            list.endStructure();
            bind.shortcuts.append(shortcut);
        }
        list.endArray();
        binds.append(bind);
        // The options are the fourth argument; the third, a string, is not recorded.
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(3));
        const QString request = kPath + QStringLiteral("/request/") + sender + u'/'
            + options.value(QStringLiteral("handle_token")).toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        respond(connection, request, bindResponse, {});
        return true;
    }
    // Only the latest session's path counts; Close on another path gets the error below.
    if (interface == QLatin1String("org.freedesktop.portal.Session")
        && member == QLatin1String("Close") && message.path() == sessionPath) {
        ++closeCalls;
        connection.send(message.createReply());
        return true;
    }
    connection.send(
        message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method")));
    // True tells Qt that the message was dealt with, the error reply having been sent here.
    return true;
}

void StandInPortal::activate(const QString& shortcutId, const QString& session)
{
    QDBusMessage signal
        = QDBusMessage::createSignal(kPath, kShortcuts, QStringLiteral("Activated"));
    // The types must match the portal's signal: object path, string, 64-bit unsigned time and
    // options map.
    signal << QVariant::fromValue(QDBusObjectPath(session)) << shortcutId << quint64(1234)
           << QVariantMap();
    m_bus.send(signal);
}

// Needs an earlier CreateSession, as sessionPath is empty until then and a signal cannot be sent
// from an empty path.
void StandInPortal::closeSession()
{
    QDBusMessage signal = QDBusMessage::createSignal(
        sessionPath, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"));
    signal << QVariantMap();
    m_bus.send(signal);
}
