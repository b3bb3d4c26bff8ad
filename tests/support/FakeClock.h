#pragma once

#include "common/Clock.h"

#include <QTimeZone>

#include <memory>
#include <vector>

// A clock tests step by hand: scheduled calls run inside advance(), in the
// order they fall due.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));

    QDateTime now() const override { return m_now; }
    std::unique_ptr<Timer> schedule(double seconds, std::function<void()> action) override;

    void advance(double seconds);
    int pendingCount() const;

private:
    struct Entry {
        QDateTime due;
        std::function<void()> action;
        std::shared_ptr<bool> cancelled;
        quint64 order;
    };
    QDateTime m_now;
    std::vector<Entry> m_entries;
    quint64 m_nextOrder = 0;
};
