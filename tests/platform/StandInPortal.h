#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// The desktop's GlobalShortcuts portal as far as a client sees it, on a bus
// connection of its own: the version property, CreateSession and
// BindShortcuts answered through Request objects, and Activated and the
// session's Closed on demand. It records what it was asked.
class StandInPortal final : public QDBusVirtualObject {
    Q_OBJECT
public:
    struct Shortcut {
        QString id;
        QVariantMap properties;
    };
    struct Bind {
        QString session;
        QString signature;
        QList<Shortcut> shortcuts;
    };

    // Without `offersShortcuts` the portal is there but has no
    // GlobalShortcuts interface, as on desktops without a backend for it.
    explicit StandInPortal(bool offersShortcuts = true);
    ~StandInPortal() override;

    // Takes the portal's name on the session bus; false if it cannot.
    bool start();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    void activate(const QString& shortcutId, const QString& session);
    void closeSession();

    // Answers: 0 is success, 1 the user's cancel, 2 any other end.
    uint sessionResponse = 0;
    uint bindResponse = 0;

    int createSessionCalls = 0;
    QString sessionPath;
    QList<Bind> binds;
    int closeCalls = 0;

private:
    void respond(const QDBusConnection& connection, const QString& request, uint response,
        const QVariantMap& results);

    const bool m_offersShortcuts;
    const QString m_connectionName;
    QDBusConnection m_bus;
};
