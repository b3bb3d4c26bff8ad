/*
 * Tests the gate that ignores window moves until a given time, and the rule for when a moved frame
 * is written back. The gate reads time from a fake clock, whereas the write rule is static and
 * takes the current time as an argument.
 */
#include "common/MoveGate.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

TEST(MoveGate, IgnoresMovesOnlyBeforeTheTimeLastGiven)
{
    const struct {
        const char* name;
        std::optional<double> untilSeconds; // from the start; absent: never given
        double laterSeconds;
        bool ignored;
    } cases[] = {
        { "never given", std::nullopt, 0, false },
        { "before the end", 6, 5.9, true },
        { "at the end", 6, 6, false },
        { "after the end", 6, 7, false },
        { "a time already past", -1, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        MoveGate gate(clock);
        const QDateTime start = clock.now();
        // The end time is exclusive: with 6 s given, a move at 5.9 s is ignored and one at 6 s is
        // not.
        if (c.untilSeconds) gate.ignoreMovesUntil(start.addMSecs(qint64(*c.untilSeconds * 1000)));
        clock.advance(c.laterSeconds);
        EXPECT_EQ(gate.movesIgnored(), c.ignored);
    }
}

TEST(MoveGate, TheLatestTimeWinsEvenWhenEarlier)
{
    FakeClock clock;
    MoveGate gate(clock);
    gate.ignoreMovesUntil(clock.now().addSecs(60));
    gate.ignoreMovesUntil(clock.now().addSecs(1));
    EXPECT_EQ(gate.ignoredUntil(), clock.now().addSecs(1));
    // Two seconds pass the later call's end but not the first one's 60, so keeping the larger time
    // would fail here.
    clock.advance(2);
    EXPECT_FALSE(gate.movesIgnored());
}

TEST(MoveGate, WhenAMoveIsWrittenBack)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000);
    const QDateTime settling = now.addSecs(6);
    const QDateTime past = now.addSecs(-1);
    // Initial placement blocks writing even with the button held. Otherwise a frame is written
    // once settling is over, or during it if the button is down or the move is programmatic. An
    // invalid time counts as already over.
    const struct {
        bool placing, programmatic;
        QDateTime until;
        bool button, writes;
    } cases[] = {
        { true, true, past, true, false }, // initial placement never
        { true, false, settling, false, false },
        { false, false, settling, false, false }, // system move while settling
        { false, false, settling, true, true }, // user drag while settling
        { false, true, settling, false, true }, // our own re-placement
        { false, false, past, false, true },
        { false, false, QDateTime(), false, true }, // distant past
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            MoveGate::writesFrame(c.placing, c.programmatic, now, c.until, c.button), c.writes);
}
