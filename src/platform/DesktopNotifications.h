#pragma once

#include <QObject>
#include <QString>

// Messages to the user from the desktop's notification service.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Shows `summary` with `body` (plain text; escaped for servers that
    // read markup). Never waits for the service; a failure is logged.
    virtual void notify(const QString& summary, const QString& body) = 0;
};

// org.freedesktop.Notifications on the session bus.
class DBusDesktopNotifications final : public DesktopNotifications {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DBusDesktopNotifications)
public:
    explicit DBusDesktopNotifications(QObject* parent = nullptr);

    void notify(const QString& summary, const QString& body) override;
};
