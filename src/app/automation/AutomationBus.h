#pragma once

#include "app/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class NotesService;

// The session-bus connection that carries the automation interface and the
// program's bus name. A connection that breaks is replaced by a new one,
// tried every second until the bus takes it, which exports the service
// again and takes the name back, so automation answers again without a
// restart; while connected nothing is polled. It also reads without pause
// whatever size of calls arrives (see the .cpp).
class AutomationBus final : public QObject {
    Q_OBJECT
public:
    explicit AutomationBus(
        const QString& busName = SingleInstance::kBusName, QObject* parent = nullptr);
    ~AutomationBus() override;
    AutomationBus(const AutomationBus&) = delete;
    AutomationBus& operator=(const AutomationBus&) = delete;

    QDBusConnection connection() const;
    // Takes the bus name for this copy unless another copy holds it.
    [[nodiscard]] SingleInstance::Claim claimName();
    // Exports `service` now and on every later connection; false when the
    // current connection refused it.
    bool serve(NotesService* service);

    static constexpr int kCheckIntervalMs = 1000;
    // Whether a lost connection is being made again.
    bool isReconnecting() const { return m_check.isActive(); }

Q_SIGNALS:
    // A lost connection was replaced: the service is exported and the name
    // taken, or asked for once the bus has dropped the old connection.
    void reconnected();

private Q_SLOTS:
    // libdbus tells a hang-up as a local signal on the connection.
    void disconnected();

private:
    void open();
    void check();
    QDBusConnectionInterface::RegisterServiceReply requestName(
        QDBusConnectionInterface::ServiceQueueOptions queue);

    QString m_busName;
    QString m_connectionName;
    int m_generation = 0;
    bool m_wantsName = true;
    bool m_lost = false;
    QPointer<NotesService> m_service;
    QTimer m_check;
};
