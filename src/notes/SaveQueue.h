#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

// Writes saves on a thread of its own, one at a time. A save handed in while
// another waits to begin replaces it, so what is written only moves forward;
// each outcome is reported on the queue's own thread, in the order written.
class SaveQueue final : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        bool saved = false;
        QString error;
    };
    // Runs on the writer thread.
    using Write = std::function<Outcome()>;

    explicit SaveQueue(QObject* parent = nullptr);
    // Waits for the write under way; one that has not begun is dropped.
    ~SaveQueue() override;
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    void submit(Write write);
    // Drops the save that has not begun, if any.
    void dropWaiting();
    // Returns once nothing is being written or waits to be, having reported
    // every outcome.
    void finish();

Q_SIGNALS:
    void finished(bool saved, const QString& error);

private:
    void writeWhileWaiting();
    void report();

    QMutex m_mutex;
    std::optional<Write> m_waiting;
    bool m_writing = false;
    QList<Outcome> m_outcomes;
    // Last, so it is gone (its thread joined) before what the writer uses.
    QThreadPool m_writer;
};
