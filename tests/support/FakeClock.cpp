#include "support/FakeClock.h"

#include <QTimeZone>

#include <algorithm>

namespace {

class FakeTimer final : public Clock::Timer {
public:
    explicit FakeTimer(std::shared_ptr<bool> cancelled) : m_cancelled(std::move(cancelled)) { }
    ~FakeTimer() override { cancel(); }
    void cancel() override { *m_cancelled = true; }

private:
    std::shared_ptr<bool> m_cancelled;
};

} // namespace

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start)) { }

std::unique_ptr<Clock::Timer> FakeClock::schedule(double seconds, std::function<void()> action)
{
    auto cancelled = std::make_shared<bool>(false);
    m_entries.push_back({ m_now.addMSecs(qint64(seconds * 1000.0 + 0.5)), std::move(action),
        cancelled, m_nextOrder++ });
    return std::make_unique<FakeTimer>(cancelled);
}

void FakeClock::advance(double seconds)
{
    const QDateTime target = m_now.addMSecs(qint64(seconds * 1000.0 + 0.5));
    for (;;) {
        std::erase_if(m_entries, [](const Entry& e) { return *e.cancelled; });
        auto next = std::min_element(
            m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next == m_entries.end() || next->due > target) break;
        Entry entry = std::move(*next);
        m_entries.erase(next);
        m_now = std::max(m_now, entry.due);
        entry.action();
    }
    m_now = target;
}

int FakeClock::pendingCount() const
{
    return int(std::count_if(
        m_entries.begin(), m_entries.end(), [](const Entry& e) { return !*e.cancelled; }));
}
