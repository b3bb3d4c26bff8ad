/*
 * Checks the easing curves by themselves, then a value that moves along a curve or a spring. The
 * value keeps no clock: each call is handed the current time, so advancing the fake clock is what
 * moves it. Starting a new animation takes over from the value shown at that moment.
 */
#include "note_window/pages/AnimatedValue.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveTest, BezierCurvesKeepTheirShape)
{
    // Equal bounds ask for an exact result, and a range allows for a curve's rounding. Times
    // outside 0 to 1 are held at the ends: -1 gives 0 and 2 gives 1.
    struct Case {
        Curve curve;
        double t;
        double low;
        double high;
    };
    const Case cases[] = {
        { Curve::Linear, 0.25, 0.25, 0.25 },
        { Curve::EaseIn, 0.5, 0.30, 0.33 }, // slow start
        { Curve::EaseOut, 0.5, 0.67, 0.70 }, // fast start
        { Curve::EaseInOut, 0.5, 0.5, 0.5 }, // symmetric
        { Curve::EaseInOut, 0.25, 0.12, 0.14 },
        { Curve::EaseIn, -1, 0, 0 },
        { Curve::EaseOut, 2, 1, 1 },
    };
    for (const Case& c : cases) {
        const double progress = curveProgress(c.curve, c.t);
        EXPECT_GE(progress, c.low - 1e-6) << int(c.curve) << " at " << c.t;
        EXPECT_LE(progress, c.high + 1e-6) << int(c.curve) << " at " << c.t;
    }
}

TEST(AnimatedValueTest, CurveRunsFromCurrentValueToTarget)
{
    FakeClock clock;
    AnimatedValue value(10);
    value.animate(20, Curve::Linear, 1.0, clock.now());
    EXPECT_TRUE(value.isAnimating(clock.now()));
    EXPECT_DOUBLE_EQ(value.value(clock.now()), 10);
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(value.value(clock.now()), 15);

    // Retargeting mid-way starts from what is shown.
    value.animate(0, Curve::Linear, 1.0, clock.now());
    // The new run starts at 15, not at 10 or 20, so half a second toward 0 gives 7.5.
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(value.value(clock.now()), 7.5);
    clock.advance(0.5);
    EXPECT_FALSE(value.isAnimating(clock.now()));
    EXPECT_DOUBLE_EQ(value.value(clock.now()), 0);

    value.set(3);
    EXPECT_DOUBLE_EQ(value.value(clock.now()), 3);
    EXPECT_FALSE(value.isAnimating(clock.now()));
}

TEST(AnimatedValueTest, SpringOvershootsThenSettles)
{
    FakeClock clock;
    AnimatedValue value(30);
    value.spring(0, 0.3, 0.65, clock.now());
    double lowest = 30;
    // Stops at 120 frames, two seconds, so a spring that never settles fails the check below
    // instead of looping forever.
    for (int frame = 0; frame < 120 && value.isAnimating(clock.now()); ++frame) {
        clock.advance(1.0 / 60);
        lowest = std::min(lowest, value.value(clock.now()));
    }
    EXPECT_LT(lowest, 0) << "an underdamped spring passes its target";
    EXPECT_GT(lowest, -3);
    EXPECT_FALSE(value.isAnimating(clock.now()));
    // Compared almost exactly: once settled, the value is the target itself and no small remainder
    // of the swing.
    EXPECT_DOUBLE_EQ(value.value(clock.now()), 0);
    EXPECT_LT(springSettleTime(0.3, 0.65), 1.0);
}

} // namespace
