/*
 * Implements the clock with UTC time and one single-shot QTimer per pending call; destroying the
 * returned timer stops it.
 */
#include "common/Clock.h"

#include <QTimer>

#include <algorithm>

namespace {

class QtTimer final : public Clock::Timer {
public:
    explicit QtTimer(double seconds)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::fired);
        // Rounds to whole milliseconds, so 0.0126 s waits 13 ms; a negative delay becomes 0 and
        // fires from the event loop.
        m_timer.start(std::max(0, int(seconds * 1000.0 + 0.5)));
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<Timer> start(double seconds) override
    {
        return std::make_unique<QtTimer>(seconds);
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
