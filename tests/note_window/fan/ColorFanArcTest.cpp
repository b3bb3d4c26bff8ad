/*
 * Checks the fan's geometry against numbers worked out by hand: where the swatches sit on each
 * arc, which arc the room around a note selects, and which swatch a pointer position hits. Swatch
 * points are offsets from the fan's centre with y up, so the centre has to be added before they
 * are compared with a pointer position.
 */
#include "note_window/fan/ColorFanArc.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEps = 1e-9;

// Each coordinate gets a slack of 1e-6, as the expected values go through sqrt, cos and sin and
// need not match to the last bit.
void expectPoint(QPointF actual, double x, double y, const char* what)
{
    EXPECT_NEAR(actual.x(), x, 1e-6) << what;
    EXPECT_NEAR(actual.y(), y, 1e-6) << what;
}

} // namespace

TEST(ColorFanArcTest, SwatchesLieOnTheArcs)
{
    const ColorFanArc first = ColorFanArc::aboveRight();
    // The radius is 58 and the arc starts at 135°, so both coordinates have the size 58/√2, about
    // 41.01. Half a turn on, the last swatch lies exactly opposite.
    expectPoint(first.point(0), -58 / std::sqrt(2.0), 58 / std::sqrt(2.0), "first: up-left");
    expectPoint(first.point(7), 58 / std::sqrt(2.0), -58 / std::sqrt(2.0), "first: down-right");
    // Steps of -25.714...°.
    const double step = -180.0 / 7.0 * M_PI / 180.0;
    expectPoint(first.point(1), 58 * std::cos(3 * M_PI / 4 + step),
        58 * std::sin(3 * M_PI / 4 + step), "first: second swatch");
    // Neighbours are 180/7° apart, so the chord is 2 · 58 · sin(180°/14), about 25.81.
    EXPECT_NEAR(QLineF(first.point(0), first.point(1)).length(), 25.8, 0.05);
    EXPECT_EQ(first.side(), 160);

    const ColorFanArc second = ColorFanArc::belowLeft();
    expectPoint(second.point(0), -98, 0, "second: left");
    expectPoint(second.point(7), 0, -98, "second: straight down");
    // A quarter circle of radius 98 in seven steps gives 2 · 98 · sin(90°/14), about 21.95.
    EXPECT_NEAR(QLineF(second.point(3), second.point(4)).length(), 21.9, 0.05);
    EXPECT_EQ(second.side(), 240);

    // A single swatch leaves no gap to divide the sweep by; it takes the start of the arc.
    expectPoint(first.point(0, 1), first.point(0).x(), first.point(0).y(), "one swatch");
}

TEST(ColorFanArcTest, ArcChosenFromTheRoomAroundTheBead)
{
    const QRectF screen(0, 0, 1440, 875); // visible frame, y up
    struct Case {
        const char* name;
        QRectF note;
        std::optional<QRectF> visible;
        ColorFanArc expected;
    };
    // The edge cases are worked back from the bead: x = 1440 - 73 + 16 - 260 puts its centre at
    // 1367, which leaves exactly 73 to the right edge. 73 is still enough, while 72 in just one of
    // the two directions selects the other arc.
    const Case cases[] = {
        { "far from the edges", QRectF(400, 300, 260, 220), screen, ColorFanArc::aboveRight() },
        { "exactly 73 above and right", QRectF(1440 - 73 + 16 - 260, 875 - 73 + 15 - 220, 260, 220),
            screen, ColorFanArc::aboveRight() },
        { "72 below the top", QRectF(400, 875 - 72 + 15 - 220, 260, 220), screen,
            ColorFanArc::belowLeft() },
        { "72 left of the right edge", QRectF(1440 - 72 + 16 - 260, 300, 260, 220), screen,
            ColorFanArc::belowLeft() },
        { "on no screen", QRectF(5000, 5000, 260, 220), std::nullopt, ColorFanArc::aboveRight() },
    };
    for (const Case& c : cases) {
        const QPointF center = ColorFanArc::center(c.note);
        EXPECT_EQ(ColorFanArc::choose(center, c.visible), c.expected) << c.name;
    }
    // The centre is 16 in from the right edge and 15 below the top: 400 + 260 - 16 = 644 and 300 +
    // 220 - 15 = 505.
    EXPECT_EQ(ColorFanArc::center(QRectF(400, 300, 260, 220)), QPointF(644, 505));
}

TEST(ColorFanArcTest, ReachAndHitTesting)
{
    const QPointF center(500, 500);
    for (const ColorFanArc& arc : { ColorFanArc::aboveRight(), ColorFanArc::belowLeft() }) {
        const double reach = arc.radius + 25;
        EXPECT_TRUE(arc.reaches(center, center + QPointF(reach, 0)));
        EXPECT_FALSE(arc.reaches(center, center + QPointF(reach + 0.01, 0)));
        for (int i = 0; i < ColorFanArc::kSwatchCount; ++i) {
            const QPointF swatch = center + arc.point(i);
            EXPECT_EQ(arc.hit(center, swatch), i);
            // 15 pt from the centre of the last swatch, away from the others.
            if (i == ColorFanArc::kSwatchCount - 1) {
                // Scaling the offset by (radius + 15) / radius moves the point 15 straight
                // outwards. The limit itself still hits; 15.01 does not.
                const QPointF out = arc.point(i) * ((arc.radius + 15) / arc.radius);
                EXPECT_EQ(arc.hit(center, center + out), i);
                const QPointF beyond = arc.point(i) * ((arc.radius + 15.01) / arc.radius);
                EXPECT_EQ(arc.hit(center, center + beyond), std::nullopt);
            }
        }
        // Midway between two swatches both 15-pt circles hold the pointer:
        // the lower index wins.
        const QPointF between = center + (arc.point(2) + arc.point(3)) / 2;
        // Half a chord is about 12.9 on the first arc and 11 on the second, so the two circles do
        // overlap here.
        EXPECT_LT(QLineF(between, center + arc.point(3)).length(), 15 + kEps);
        EXPECT_EQ(arc.hit(center, between), 2);
        // Inside the fan, away from every swatch.
        EXPECT_EQ(arc.hit(center, center), std::nullopt);
        EXPECT_TRUE(arc.reaches(center, center));
    }
}
