#pragma once

#include "common/Clock.h"

#include <QPointer>
#include <QTimeZone>

#include <memory>
#include <vector>

// A clock tests step by hand: timers fire inside advance(), in the order
// they fall due.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));

    QDateTime now() const override { return m_now; }
    std::unique_ptr<Timer> start(double seconds) override;

    void advance(double seconds);
    int pendingCount() const;

private:
    struct Entry {
        QDateTime due;
        // Null once the timer is dropped.
        QPointer<Timer> timer;
        std::shared_ptr<bool> cancelled;
        quint64 order;
        bool isLive() const { return timer && !*cancelled; }
    };
    QDateTime m_now;
    std::vector<Entry> m_entries;
    quint64 m_nextOrder = 0;
};
