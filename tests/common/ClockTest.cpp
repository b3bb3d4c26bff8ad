#include "common/Clock.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(SystemClock, FiresOnceAfterItsDelayAndNeverOnceDropped)
{
    Clock& clock = Clock::system();
    int fired = 0;
    int dropped = 0;
    bool later = false;
    const QDateTime start = clock.now();
    auto timer = clock.schedule(0.02, [&] { ++fired; });
    clock.schedule(0, [&] { ++dropped; }).reset();
    auto cancelled = clock.schedule(0, [&] { ++dropped; });
    cancelled->cancel();
    // Due after the others: by then they had every chance to run.
    auto sentinel = clock.schedule(0.1, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(dropped, 0);
    // The wall clock may be slewed a little against the timers.
    EXPECT_GE(start.msecsTo(clock.now()), 90);
}
