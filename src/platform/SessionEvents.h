#pragma once

#include <QDBusConnection>
#include <QObject>

// The system's sleep, screen lock and user switches.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The system goes to sleep, the screen locks or blanks, or the session
    // stops being the active one: unlocked notes lock again.
    void relockRequested();
    // The screens slept or woke: windows may have been moved.
    void displaysChanged();
};

// logind on the system bus (PrepareForSleep, this session's Lock signal and
// its Active property) and org.freedesktop.ScreenSaver on the session bus.
// A bus or service that is missing never fires.
class DBusSessionEvents final : public SessionEvents {
    Q_OBJECT
public:
    DBusSessionEvents(
        QDBusConnection systemBus, QDBusConnection sessionBus, QObject* parent = nullptr);

    // The session object being watched; empty until logind has answered.
    QString sessionPath() const { return m_sessionPath; }

Q_SIGNALS:
    // logind answered with this session's object (for tests and logs).
    void sessionFound(const QString& path);

private Q_SLOTS:
    void prepareForSleep(bool sleeping);
    void sessionLocked();
    void sessionPropertiesChanged(
        const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void screenSaverActiveChanged(bool active);

private:
    void findSession();
    void watchSession(const QString& path);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionPath;
};
