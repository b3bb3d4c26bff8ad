/*
 * Runs timers on simulated time that moves only in advance(). start() queues an entry sharing a
 * cancelled flag with its timer, and advance() fires the live entries up to its target.
 */
#include "support/FakeClock.h"

#include <QTimeZone>

#include <algorithm>

namespace {

class FakeTimer final : public Clock::Timer {
public:
    explicit FakeTimer(std::shared_ptr<bool> cancelled) : m_cancelled(std::move(cancelled)) { }
    void cancel() override { *m_cancelled = true; }

private:
    std::shared_ptr<bool> m_cancelled;
};

} // namespace

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start)) { }

std::unique_ptr<Clock::Timer> FakeClock::start(double seconds)
{
    auto cancelled = std::make_shared<bool>(false);
    auto timer = std::make_unique<FakeTimer>(cancelled);
    // Adding 0.5 rounds non-negative delays to the nearest millisecond: 0.0014 s becomes 1.9, cut
    // to 1.
    m_entries.push_back(
        { m_now.addMSecs(qint64(seconds * 1000.0 + 0.5)), timer.get(), cancelled, m_nextOrder++ });
    return timer;
}

void FakeClock::advance(double seconds)
{
    const QDateTime target = m_now.addMSecs(qint64(seconds * 1000.0 + 0.5));
    for (;;) {
        // Repeated each turn because a handler may cancel or drop other timers.
        std::erase_if(m_entries, [](const Entry& e) { return !e.isLive(); });
        auto next = std::min_element(
            m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next == m_entries.end() || next->due > target) break;
        // Taken out before firing: a handler may call start(), and growing m_entries would
        // invalidate `next`.
        const Entry entry = std::move(*next);
        m_entries.erase(next);
        // An entry already overdue must not turn time back.
        m_now = std::max(m_now, entry.due);
        // What it runs may drop the timer.
        Q_EMIT entry.timer->fired();
    }
    m_now = target;
}

int FakeClock::pendingCount() const
{
    return int(std::count_if(
        m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.isLive(); }));
}
