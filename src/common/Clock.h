#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>
#include <utility>

// A pending call of a Clock; dropping or cancelling it means it never fires.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    virtual void cancel() = 0;

Q_SIGNALS:
    // Once, when its time has come, unless cancelled before.
    void fired();
};

// Where time-based behaviour reads the time and waits: the program uses the
// system clock, tests a clock they step by hand.
class Clock {
public:
    using Timer = ClockTimer;

    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // A timer that fires on the main thread once `seconds` have passed.
    [[nodiscard]] virtual std::unique_ptr<Timer> start(double seconds) = 0;

    // Runs `action` when the timer fires; it dies with the timer.
    template <typename Action>
    [[nodiscard]] std::unique_ptr<Timer> schedule(double seconds, Action&& action)
    {
        std::unique_ptr<Timer> timer = start(seconds);
        QObject::connect(timer.get(), &Timer::fired, timer.get(), std::forward<Action>(action));
        return timer;
    }

    // The process's system clock.
    static Clock& system();
};
