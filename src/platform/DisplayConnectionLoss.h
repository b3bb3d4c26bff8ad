#pragma once

#include <functional>

// Qt ends the process with exit(1) when the connection to the X server
// breaks, without running the quit sequence. While a guard lives, its
// action runs on that path (from an exit handler, on the main thread,
// with the program's objects still alive) and a line on standard error
// says what happened. One guard per process.
class DisplayConnectionLoss final {
public:
    explicit DisplayConnectionLoss(std::function<void()> beforeExit);
    ~DisplayConnectionLoss();
    DisplayConnectionLoss(const DisplayConnectionLoss&) = delete;
    DisplayConnectionLoss& operator=(const DisplayConnectionLoss&) = delete;

    // True when Qt's display connection has broken.
    static bool isLost();
};
