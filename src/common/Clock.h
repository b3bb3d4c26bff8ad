#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

// Where time-based behaviour reads the time and waits: the program uses the
// system clock, tests a clock they step by hand.
class Clock {
public:
    // A pending call; dropping or cancelling it means it never runs.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual void cancel() = 0;
    };

    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Runs `action` on the main thread once `seconds` have passed.
    [[nodiscard]] virtual std::unique_ptr<Timer> schedule(
        double seconds, std::function<void()> action)
        = 0;

    // The process's system clock.
    static Clock& system();
};
