/*
 * Turns D-Bus signals about sleep, session locking, session switches and the screen saver into
 * relockRequested and displaysChanged. The constructor subscribes to what needs no lookup, while
 * findSession() asks logind for this session's object and watchSession() subscribes to it once the
 * answer is in. The private slots then translate each signal. The two buses are handled
 * independently, so one without a connection leaves the other working.
 */
#include "platform/SessionEvents.h"

#include "platform/PlatformLog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

DBusSessionEvents::DBusSessionEvents(
    QDBusConnection systemBus, QDBusConnection sessionBus, QObject* parent)
    : SessionEvents(parent), m_system(std::move(systemBus)), m_session(std::move(sessionBus))
{
    if (m_system.isConnected()) {
        // Slots are matched by their text signature at run time, so a changed parameter type in
        // the header has to be repeated in these strings.
        m_system.connect(kLogin, kLoginPath, kManager, QStringLiteral("PrepareForSleep"), this,
            SLOT(prepareForSleep(bool)));
        findSession();
    }
    if (m_session.isConnected()) {
        // Desktops announce it on either path.
        for (const QString& path :
            { QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver") })
            m_session.connect(kScreenSaver, path, kScreenSaver, QStringLiteral("ActiveChanged"),
                this, SLOT(screenSaverActiveChanged(bool)));
    }
}

void DBusSessionEvents::findSession()
{
    // The environment names the session directly; without it logind is asked which session our
    // process id belongs to. The two methods take different argument types, a string and an
    // unsigned 32-bit number.
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    QDBusMessage call = id.isEmpty() ? QDBusMessage::createMethodCall(
                            kLogin, kLoginPath, kManager, QStringLiteral("GetSessionByPID"))
                                     : QDBusMessage::createMethodCall(kLogin, kLoginPath, kManager,
                                         QStringLiteral("GetSession"));
    if (id.isEmpty())
        call << quint32(::getpid());
    else
        call << QString::fromUtf8(id);
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            // Only the session's own signals are lost then; sleep and screen saver stay connected.
            qCInfo(lcLock) << "no login session to watch:" << reply.error().message();
            return;
        }
        watchSession(reply.value().path());
    });
}

void DBusSessionEvents::watchSession(const QString& path)
{
    m_sessionPath = path;
    m_system.connect(kLogin, path, kSession, QStringLiteral("Lock"), this, SLOT(sessionLocked()));
    // PropertiesChanged reports changes for whichever interface of the object they concern, so the
    // slot filters by interface name.
    m_system.connect(kLogin, path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this,
        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    Q_EMIT sessionFound(path);
}

// logind sends true before the system sleeps and false after it wakes, so notes lock on the way
// down and windows are looked at on the way up.
void DBusSessionEvents::prepareForSleep(bool sleeping)
{
    if (sleeping)
        Q_EMIT relockRequested();
    else
        Q_EMIT displaysChanged();
}

void DBusSessionEvents::sessionLocked()
{
    Q_EMIT relockRequested();
}

void DBusSessionEvents::sessionPropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList&)
{
    if (interface != kSession) return;
    // The map holds only properties that changed. A missing Active gives cend(), which is tested
    // before the value is read, and a change to true asks for nothing.
    const auto active = changed.constFind(QStringLiteral("Active"));
    // Another user's session took over the seat.
    if (active != changed.cend() && active->typeId() == QMetaType::Bool && !active->toBool())
        Q_EMIT relockRequested();
}

// Blanking asks for the lock first and then reports the displays; waking reports only the
// displays. A desktop that announces on both paths runs this twice for one change.
void DBusSessionEvents::screenSaverActiveChanged(bool active)
{
    if (active) Q_EMIT relockRequested();
    Q_EMIT displaysChanged();
}
