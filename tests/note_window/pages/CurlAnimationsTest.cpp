/*
 * Steps the page-turn and peel-off animations through time on a fake clock and checks the fold
 * position they report. A fold equal to the page's width plus height is a flat page, and a fold of
 * 0 is one folded away completely. Each animation holds its starting value until start() is
 * called.
 */
#include "note_window/pages/CurlAnimations.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PageTurn makeTurn(bool forward)
{
    PageTurn turn;
    turn.id = QUuid::createUuid();
    turn.forward = forward;
    return turn;
}

TEST(PageTurnAnimationTest, FoldRunsAcrossThePageAndFinishesByItsId)
{
    // Width plus height is 300, the full range of the fold; a forward turn runs it down to 0 and a
    // backward turn runs it up.
    const QSizeF size(200, 100);
    struct Case {
        bool forward;
        double start;
        double end;
    };
    for (const Case& c : { Case { true, 300, 0 }, Case { false, 0, 300 } }) {
        FakeClock clock;
        std::vector<QUuid> finished;
        const PageTurn turn = makeTurn(c.forward);
        PageTurnAnimation animation(turn, size, clock);
        QObject::connect(&animation, &PageTurnAnimation::finished, &animation,
            [&](const QUuid& id) { finished.push_back(id); });
        EXPECT_DOUBLE_EQ(animation.fold(), c.start);
        animation.start();
        clock.advance(0.21);
        EXPECT_NEAR(animation.fold(), 150, 1); // ease-in-out: half way at half time
        clock.advance(0.2);
        EXPECT_TRUE(animation.isAnimating());
        // The fold reaches its end before finished is emitted, so the last frame stays up for a
        // moment. The signal must come by 0.46 s, once, with the turn's own id.
        clock.advance(0.02); // 0.43 s
        EXPECT_DOUBLE_EQ(animation.fold(), c.end);
        EXPECT_TRUE(finished.empty());
        clock.advance(0.03); // 0.46 s
        EXPECT_EQ(finished, std::vector<QUuid> { turn.id });
    }
}

TEST(PeelOffAnimationTest, StartsFromTheCurlShownAndFadesTheUnderside)
{
    FakeClock clock;
    PeelOff peel;
    peel.id = QUuid::createUuid();
    peel.startCurl = 62;
    PeelOffAnimation animation(peel, { 260, 220 }, clock);
    // 480 is 260 + 220, the flat page; the peel begins 62 short of it, at 418.
    EXPECT_DOUBLE_EQ(animation.fold(), 480 - 62);
    EXPECT_DOUBLE_EQ(animation.underside(), 1);
    animation.start();
    clock.advance(0.15);
    EXPECT_GT(animation.underside(), 0);
    EXPECT_LT(animation.underside(), 0.5); // ease-out is past half at half time
    EXPECT_GT(animation.fold(), 380); // ease-in starts slowly (linear would be at 348)
    // The underside has faded out by 0.3 s while the fold goes on until 0.9 s.
    clock.advance(0.15);
    EXPECT_DOUBLE_EQ(animation.underside(), 0);
    EXPECT_TRUE(animation.isAnimating());
    clock.advance(0.6);
    EXPECT_DOUBLE_EQ(animation.fold(), 0);
    EXPECT_FALSE(animation.isAnimating());
}

} // namespace
