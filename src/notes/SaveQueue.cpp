/*
 * Passes saves from the caller to a single pool thread through a slot that holds one. Outcomes
 * come back through a list and a queued call. The mutex guards the slot, the list and the flag
 * that says a writer loop is running.
 */
#include "notes/SaveQueue.h"

#include <QMutexLocker>

#include <utility>

SaveQueue::SaveQueue(QObject* parent) : QObject(parent)
{
    m_writer.setMaxThreadCount(1);
}

SaveQueue::~SaveQueue()
{
    dropWaiting();
    m_writer.waitForDone();
}

void SaveQueue::submit(Write write)
{
    QMutexLocker lock(&m_mutex);
    m_waiting = std::move(write);
    if (m_writing) return;
    m_writing = true;
    m_writer.start([this] { writeWhileWaiting(); });
}

void SaveQueue::dropWaiting()
{
    const QMutexLocker lock(&m_mutex);
    m_waiting.reset();
}

// Queued report calls need an event loop, so outcomes are delivered directly here; such calls
// later find the list empty.
void SaveQueue::finish()
{
    m_writer.waitForDone();
    report();
}

void SaveQueue::writeWhileWaiting()
{
    for (;;) {
        Write write;
        {
            const QMutexLocker lock(&m_mutex);
            // Checked and cleared under one lock, so a submit either is seen here or starts a new
            // loop.
            if (!m_waiting) {
                m_writing = false;
                return;
            }
            write = std::move(*m_waiting);
            m_waiting.reset();
        }
        Outcome outcome = write();
        {
            const QMutexLocker lock(&m_mutex);
            m_outcomes.append(std::move(outcome));
        }
        QMetaObject::invokeMethod(this, &SaveQueue::report, Qt::QueuedConnection);
    }
}

void SaveQueue::report()
{
    QList<Outcome> outcomes;
    {
        const QMutexLocker lock(&m_mutex);
        outcomes.swap(m_outcomes);
    }
    for (const Outcome& outcome : outcomes)
        Q_EMIT finished(outcome.saved, outcome.error);
}
