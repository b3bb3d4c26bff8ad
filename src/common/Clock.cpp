#include "common/Clock.h"

#include <QTimer>

namespace {

class QtTimer final : public Clock::Timer {
public:
    QtTimer(double seconds, std::function<void()> action)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [action = std::move(action)] { action(); });
        m_timer.start(std::max(0, int(seconds * 1000.0 + 0.5)));
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<Timer> schedule(double seconds, std::function<void()> action) override
    {
        return std::make_unique<QtTimer>(seconds, std::move(action));
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
