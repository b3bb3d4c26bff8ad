/*
 * Tests the hand-stepped clock that other tests rely on: calls run in order of due time as advance
 * passes them, and cancelled or dropped timers do not run. The returned timer handle keeps its
 * call alive.
 */
#include "support/FakeClock.h"

#include <gtest/gtest.h>

TEST(FakeClock, RunsDueCallsInOrderAndSkipsCancelledOnes)
{
    FakeClock clock;
    const QDateTime start = clock.now();
    QStringList ran;
    auto late = clock.schedule(1.0, [&] { ran << QStringLiteral("late"); });
    auto early = clock.schedule(0.5, [&] { ran << QStringLiteral("early"); });
    auto cancelled = clock.schedule(0.7, [&] { ran << QStringLiteral("cancelled"); });
    cancelled->cancel();

    // At 0.6 s only the call due at 0.5 has run. The next step reaches exactly 1.0, which shows
    // that a call runs at its due time and not just after it.
    clock.advance(0.6);
    EXPECT_EQ(ran, QStringList { QStringLiteral("early") });
    clock.advance(0.4);
    EXPECT_EQ(ran, (QStringList { QStringLiteral("early"), QStringLiteral("late") }));
    EXPECT_EQ(start.msecsTo(clock.now()), 1000);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(FakeClock, DroppedTimerNeverRuns)
{
    FakeClock clock;
    bool ran = false;
    clock.schedule(0.1, [&] { ran = true; }).reset();
    clock.advance(1);
    EXPECT_FALSE(ran);
}

// As a repeating tick does: the call replaces its own timer while it fires.
TEST(FakeClock, ACallMayReplaceItsOwnTimer)
{
    struct Ticker {
        FakeClock& clock;
        std::unique_ptr<Clock::Timer> timer;
        int ticks = 0;
        void start()
        {
            timer = clock.schedule(1.0, [this] {
                ++ticks;
                start();
            });
        }
    };
    FakeClock clock;
    Ticker ticker { clock, nullptr };
    ticker.start();
    // Ticks fall at 1, 2 and 3 s, and the one for 4 s stays pending. This needs each call to see
    // its own due time as now, not the end of the advance.
    clock.advance(3.5);
    EXPECT_EQ(ticker.ticks, 3);
    EXPECT_EQ(clock.pendingCount(), 1);
    ticker.timer.reset();
    EXPECT_EQ(clock.pendingCount(), 0);
}
