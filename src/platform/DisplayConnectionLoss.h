#pragma once

#include <QObject>

// Qt ends the process with exit(1) when the connection to the X server
// breaks, without running the quit sequence. While a guard lives, it emits
// lost() on that path (from an exit handler, on the main thread, with the
// program's objects still alive) and a line on standard error says what
// happened. One guard per process.
class DisplayConnectionLoss final : public QObject {
    Q_OBJECT

public:
    explicit DisplayConnectionLoss(QObject* parent = nullptr);
    ~DisplayConnectionLoss() override;
    Q_DISABLE_COPY_MOVE(DisplayConnectionLoss)

    // True when Qt's display connection has broken.
    static bool isLost();

Q_SIGNALS:
    // The process ends once the receivers return; connect directly.
    void lost();
};
