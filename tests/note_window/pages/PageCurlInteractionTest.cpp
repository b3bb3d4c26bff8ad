/*
 * Drives PageCurlInteraction without a widget: tests feed it offsets from the press through
 * dragChanged, end the gesture with dragEnded and move a FakeClock by hand. The signals land in
 * the fixture's turns, tearOffs and haptics, while pull, lift and the state flags are read
 * directly. A release ends as a click that turns a page, a spring back to rest, or a fling that
 * asks for a tear-off after a delay. The clock has to be advanced before the end of an animation
 * or the delayed request can be seen.
 */
#include "note_window/pages/PageCurlInteraction.h"

#include "notes/NoteModel.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PageCurlInteractionTest : public ::testing::Test {
protected:
    PageCurlInteractionTest() { record(curl); }

    // Takes the interaction as an argument so that tests with their own instance count into the
    // same members. The connections end with the sender, which in these tests goes before the
    // fixture.
    void record(PageCurlInteraction& interaction)
    {
        QObject::connect(&interaction, &PageCurlInteraction::turnRequested,
            [this](PageDirection direction) { turns.push_back(direction); });
        QObject::connect(
            &interaction, &PageCurlInteraction::tearOffRequested, [this] { ++tearOffs; });
        QObject::connect(&interaction, &PageCurlInteraction::hapticFeedback, [this] { ++haptics; });
    }

    // A gesture of the pointer moved by (dx, dy) from the press.
    void drag(double dx, double dy) { curl.dragChanged(QPointF(dx, dy)); }

    FakeClock clock;
    std::vector<PageDirection> turns;
    int tearOffs = 0;
    int haptics = 0;
    NoteModel note { QUuid::createUuid(), RichText(QStringLiteral("page")), 0, QString(), QRectF(),
        false, std::nullopt, true };
    // Declared after note and clock because it is built from both, and so destroyed before them.
    PageCurlInteraction curl { note, clock };
};

// The whole path counts, not just the release. { 11, 6 } is still a click although it is about
// 12.5 from the press, while { 12, 0 } is not, so straight-line distance alone can't be the
// measure. A gesture that once went too far stays no click even when it ends at { 1, 1 }.
TEST_F(PageCurlInteractionTest, ReleaseDecidesByPullAndHowFarThePointerWent)
{
    struct Case {
        const char* name;
        // Where the pointer went from the press, in order; the release is
        // at the last place.
        std::vector<QPointF> path;
        bool option;
        std::vector<PageDirection> turns;
        bool tears;
    };
    const Case cases[] = {
        { "click", { { 0, 0 } }, false, { PageDirection::Next }, false },
        { "alt-click", { { 0, 0 } }, true, { PageDirection::Previous }, false },
        { "drag of 10 counts as click", { { -10, -10 } }, false, { PageDirection::Next }, false },
        { "a shaky click outward", { { 4, 3 }, { 11, 6 } }, false, { PageDirection::Next }, false },
        { "drag of 30 springs back", { { -30, -30 } }, false, {}, false },
        { "drag of exactly 52 springs back", { { -52, -52 } }, false, {}, false },
        { "drag of 60 tears", { { -60, -60 } }, false, {}, true },
        // A press near the very corner that goes on outward or along an
        // edge is a resize that missed its band, never a new page.
        { "outward drag", { { 10, 8 }, { 40, 32 } }, false, {}, false },
        { "outward by twelve across", { { 12, 0 } }, false, {}, false },
        { "along the bottom edge", { { -30, 0 }, { -60, 2 } }, false, {}, false },
        { "out and back to the press", { { 30, 24 }, { 1, 1 } }, false, {}, false },
        { "pulled and let back", { { -30, -30 }, { -4, -4 } }, true, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turns.clear();
        tearOffs = 0;
        // A new instance for each row keeps one gesture from colouring the next; the fixture's own
        // curl stays idle and adds nothing to the counters.
        PageCurlInteraction fresh(note, clock);
        record(fresh);
        for (const QPointF& at : c.path)
            fresh.dragChanged(at);
        fresh.dragEnded(c.option);
        EXPECT_EQ(turns, c.turns);
        EXPECT_EQ(fresh.tearing(), c.tears);
        // One second is past both the spring back and the 0.3 s wait of a tear-off, so each row
        // must be at rest afterwards.
        clock.advance(1.0);
        EXPECT_EQ(tearOffs, c.tears ? 1 : 0);
        EXPECT_DOUBLE_EQ(fresh.pull(), 0);
        EXPECT_FALSE(fresh.tearing());
        // The next press starts afresh: a click turns.
        turns.clear();
        // Would fail after a row such as "out and back to the press" if the furthest point of the
        // earlier gesture were remembered.
        fresh.dragChanged({ 0, 0 });
        fresh.dragEnded(false);
        EXPECT_EQ(turns, std::vector<PageDirection> { PageDirection::Next });
    }
}

TEST_F(PageCurlInteractionTest, PressWithoutMovementChangesNothingUntilFourPoints)
{
    drag(-4, -4); // p = 4: still pressed
    EXPECT_FALSE(curl.dragging());
    EXPECT_DOUBLE_EQ(curl.pull(), 0);
    // The pull starts at the full 5, not at the 1 point beyond the start distance.
    drag(-5, -5);
    EXPECT_TRUE(curl.dragging());
    EXPECT_DOUBLE_EQ(curl.pull(), 5);
    // Once dragging, the pull follows even back under the start distance.
    drag(-2, -2);
    EXPECT_DOUBLE_EQ(curl.pull(), 2);
    // Outward movement is cut off at 0 instead of giving a negative pull.
    drag(10, 10);
    EXPECT_DOUBLE_EQ(curl.pull(), 0);
}

TEST_F(PageCurlInteractionTest, HapticTicksOnEachCrossingOfTheTearOffDistance)
{
    // The ticks fall at 40 to 53, 70 to 52 and 52 to 60. Going from 53 to 70 stays on the far side
    // and adds none.
    drag(-40, -40);
    EXPECT_EQ(haptics, 0);
    drag(-53, -53);
    drag(-70, -70);
    EXPECT_EQ(haptics, 1);
    EXPECT_TRUE(curl.pastThreshold());
    // Exactly 52 is not past the distance, in line with the release at 52 that springs back.
    drag(-52, -52);
    EXPECT_EQ(haptics, 2);
    EXPECT_FALSE(curl.pastThreshold());
    drag(-60, -60);
    EXPECT_EQ(haptics, 3);
}

TEST_F(PageCurlInteractionTest, TearOffFlingsThenCallsBackAfterPointThreeSeconds)
{
    drag(-60, -60);
    curl.dragEnded(false);
    EXPECT_TRUE(curl.tearing());
    EXPECT_FALSE(curl.dragging());
    EXPECT_FALSE(curl.pastThreshold());
    // Halfway through the fling, so the pull lies between the 60 of the release and the final
    // 2000.
    clock.advance(0.14);
    const double midFling = curl.pull();
    EXPECT_GT(midFling, 60);
    EXPECT_LT(midFling, 2000);
    // At 0.28 s the pull has arrived, but the request is still to come: the two are timed apart.
    clock.advance(0.14);
    EXPECT_DOUBLE_EQ(curl.pull(), 2000);
    EXPECT_EQ(tearOffs, 0);

    // The gesture is ignored while tearing.
    drag(-10, -10);
    // A release at 10 would otherwise count as a click and ask for the next page.
    curl.dragEnded(false);
    EXPECT_TRUE(turns.empty());

    clock.advance(0.021); // 0.301 s after release
    EXPECT_EQ(tearOffs, 1);
    EXPECT_FALSE(curl.tearing()); // the reset follows on the next turn
    EXPECT_DOUBLE_EQ(curl.pull(), 0);
}

TEST_F(PageCurlInteractionTest, TearOffDoesNotCallBackOnceTheLayerIsGone)
{
    {
        PageCurlInteraction layer(note, clock);
        record(layer);
        layer.dragChanged({ -60, -60 });
        layer.dragEnded(false);
    }
    // The clock outlives the interaction and runs past 0.3 s here. A callback still pending would
    // act on a destroyed object, so it has to end with its owner.
    clock.advance(1.0);
    EXPECT_EQ(tearOffs, 0);
}

TEST_F(PageCurlInteractionTest, SpringBackReturnsToRest)
{
    drag(-30, -30);
    curl.dragEnded(false);
    EXPECT_TRUE(curl.isAnimating());
    // The target is 0 as soon as the pointer lets go, while the pull itself needs time to get
    // there.
    EXPECT_DOUBLE_EQ(curl.pullTarget(), 0);
    clock.advance(1.0);
    EXPECT_FALSE(curl.isAnimating());
    EXPECT_DOUBLE_EQ(curl.pull(), 0);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(tearOffs, 0);
}

TEST_F(PageCurlInteractionTest, NothingReactsWhileATurnRuns)
{
    // A default PageTurn is enough to block the gesture, and a pull of 60 would otherwise tear the
    // page off.
    note.setPageTurn(PageTurn {});
    drag(-60, -60);
    EXPECT_FALSE(curl.dragging());
    curl.dragEnded(false);
    EXPECT_TRUE(turns.empty());
    EXPECT_FALSE(curl.tearing());
}

TEST_F(PageCurlInteractionTest, LiftGrowsWithHoverUrgencyAndPull)
{
    const QSizeF size(260, 220);
    EXPECT_DOUBLE_EQ(curl.lift(), 22);
    // The fold is width plus height less the lift: 260 + 220 - 22 = 458 at rest.
    EXPECT_DOUBLE_EQ(curl.fold(size), 480 - 22);

    curl.setHovering(true);
    clock.advance(0.08);
    EXPECT_GT(curl.lift(), 22);
    EXPECT_LT(curl.lift(), 31);
    clock.advance(0.1);
    EXPECT_DOUBLE_EQ(curl.lift(), 31);

    // The parts add up: 22 at rest, 9 for hovering and 40 for full urgency give 71. A pull of 20
    // then makes 91, and losing the hover takes 9 away again for 82.
    curl.setPeelUrgency(1.0);
    clock.advance(0.15);
    EXPECT_LT(curl.lift(), 71);
    clock.advance(0.2);
    EXPECT_DOUBLE_EQ(curl.lift(), 71);

    drag(-20, -20);
    EXPECT_DOUBLE_EQ(curl.lift(), 91);
    // Hover changes during a drag jump instead of animating.
    curl.setHovering(false);
    EXPECT_DOUBLE_EQ(curl.lift(), 82);
}

TEST(PageCurlTextsTest, CornerHelpAndArea)
{
    EXPECT_EQ(
        PageCurlInteraction::cornerHelp(0, 1), u"New page. Drag the corner to tear this page off.");
    EXPECT_EQ(
        PageCurlInteraction::cornerHelp(2, 3), u"New page. Drag the corner to tear this page off.");
    EXPECT_EQ(PageCurlInteraction::cornerHelp(0, 3),
        u"Next page. Alt-click for the previous page. Drag the corner to tear this "
        u"page off.");
    EXPECT_EQ(PageCurlInteraction::cornerArea({ 260, 220 }), QRectF(220, 180, 40, 40));
    // Only the half of the square towards the tip counts: { 255, 215 } is 35 in from its
    // upper-left corner on both axes, { 225, 185 } just 5.
    EXPECT_TRUE(PageCurlInteraction::cornerContains({ 260, 220 }, { 255, 215 }));
    EXPECT_FALSE(PageCurlInteraction::cornerContains({ 260, 220 }, { 225, 185 }));
}

} // namespace
