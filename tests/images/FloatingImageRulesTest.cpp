/*
 * Checks the rules that decide how a pinned image is sized, placed, faded and labelled, with plain
 * values and no window. Many of the tests are tables: each row goes through one static function of
 * the rules and is named in the message when it fails. The toolbar and badge tests start from a
 * small model and change its live state step by step. The direction of y differs between
 * functions: resetSizeFrame() counts upwards, while aspectResize() and toolbarPlace() count
 * downwards, so the top edge is the larger y in the first and the smaller in the others.
 */
#include "images/FloatingImageRules.h"
#include "images/FloatingImageModel.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Rules = FloatingImageRules;

namespace {

// Opacity and lock keep their defaults, which the toolbar test expects to read as 100% and
// unlocked.
std::unique_ptr<FloatingImageModel> model(bool withTarget)
{
    FloatingImageModel::Fields fields;
    fields.id = QUuid::createUuid();
    fields.naturalSize = QSizeF(200, 100);
    // An empty target is enough: the toolbar gains its live button from the target being there.
    if (withTarget) fields.target = CaptureTarget {};
    return std::make_unique<FloatingImageModel>(std::move(fields));
}

QStringList symbols(const FloatingImageModel& m)
{
    QStringList list;
    for (const auto& button : Rules::toolButtons(m))
        list.append(button.symbol);
    return list;
}

} // namespace

TEST(FloatingImageRules, OpacityCyclesThroughFourStepsAndSnapsStrayValues)
{
    // A value within 0.01 of a step counts as that step and moves on to the next, with 0.25 going
    // round to 1. So 0.251 gives 1, while 0.6 is 0.1 away from the nearest step and is treated as
    // 1, which gives 0.75.
    const std::pair<double, double> cases[] = {
        { 1.0, 0.75 },
        { 0.75, 0.5 },
        { 0.5, 0.25 },
        { 0.25, 1.0 },
        { 0.6, 0.75 }, // not a step: as if at 1
        { 0.251, 1.0 }, // within 0.01 of 0.25
        { 0.991, 0.75 },
        { 0.0, 0.75 },
    };
    for (const auto& [from, to] : cases)
        EXPECT_DOUBLE_EQ(Rules::nextOpacity(from), to) << from;
}

// The height grows from 100 to 200 and the top stays at 600, so the origin drops to 600 − 200 =
// 400.
TEST(FloatingImageRules, ResetSizeKeepsTheLeftAndTopEdges)
{
    // y-up: a 300 × 100 window at (100, 500) has its top at 600.
    EXPECT_EQ(Rules::resetSizeFrame(QRectF(100, 500, 300, 100), QSizeF(200, 200)),
        QRectF(100, 400, 200, 200));
}

TEST(FloatingImageRules, MinimumSizeKeepsTheAspectAndIsAtLeast48By32)
{
    // The scale is the larger of 48 / width and 32 / height, so that both sides reach their
    // minimum. For 200 × 100 that is max(0.24, 0.32) = 0.32, giving 64 × 32; for 100 × 200 it is
    // 0.48, giving 48 × 96. An empty size has no aspect to keep and gets 48 × 32 itself.
    const std::pair<QSizeF, QSizeF> cases[] = {
        { QSizeF(200, 100), QSizeF(64, 32) },
        { QSizeF(100, 200), QSizeF(48, 96) },
        { QSizeF(48, 32), QSizeF(48, 32) },
        { QSizeF(10, 10), QSizeF(48, 48) },
        { QSizeF(1000, 10), QSizeF(3200, 32) },
        { QSizeF(0, 0), QSizeF(48, 32) },
    };
    for (const auto& [natural, minimum] : cases)
        EXPECT_EQ(Rules::minimumSize(natural), minimum)
            << natural.width() << "x" << natural.height();
}

TEST(FloatingImageRules, TheScreenWinsOverTheMinimumSizeAndTheAspect)
{
    // A screen 1600 × 1000: a 480 × 3 image would need 5120 × 32.
    const QSizeF screen(1600, 1000);
    // Each side is cut to the screen on its own, which gives up the aspect: 5120 × 32 becomes 1600
    // × 32. The tall image would need 48 × 7680 and becomes 48 × 1000.
    const std::pair<QSizeF, QSizeF> minimums[] = {
        { QSizeF(480, 3), QSizeF(1600, 32) }, { QSizeF(3, 480), QSizeF(48, 1000) },
        { QSizeF(200, 100), QSizeF(64, 32) }, // fits: unchanged
    };
    for (const auto& [natural, minimum] : minimums)
        EXPECT_EQ(Rules::minimumSize(natural, screen), minimum)
            << natural.width() << "x" << natural.height();

    const QRectF visible(0, 0, 1600, 1000);
    struct Case {
        const char* name;
        QRectF frame;
        QSizeF natural;
        QRectF expected;
    };
    // Size first, then position. The wide image grows to 1600 × 32 and has to start at x = 0,
    // while its y still fits and stays. Past the right edge, x becomes 1600 − 300 = 1300. The
    // image of 3200 × 1000 is halved to 1600 × 500, keeping its aspect because the minimum size
    // plays no part there.
    const Case cases[] = {
        { "wide, centred", QRectF(560, 498.5, 480, 3), QSizeF(480, 3), QRectF(0, 498.5, 1600, 32) },
        { "tall, centred", QRectF(798.5, 260, 3, 480), QSizeF(3, 480), QRectF(798.5, 0, 48, 1000) },
        { "fits", QRectF(100, 100, 300, 200), QSizeF(300, 200), QRectF(100, 100, 300, 200) },
        { "past the right edge", QRectF(1500, 100, 300, 200), QSizeF(300, 200),
            QRectF(1300, 100, 300, 200) },
        { "larger than the screen", QRectF(0, 0, 3200, 1000), QSizeF(3200, 1000),
            QRectF(0, 0, 1600, 500) },
    };
    // In the resize after this loop the height leads, 32 + 20 = 52. The aspect of 160 to 1 would
    // ask for a width of 8320, which is cut to 1600.
    for (const Case& c : cases)
        EXPECT_EQ(Rules::fittedFrame(c.frame, c.natural, visible), c.expected) << c.name;

    // Resizing by hand stops at the screen too.
    EXPECT_EQ(Rules::aspectResize(
                  QRect(0, 0, 1600, 32), Qt::BottomEdge, QPoint(0, 20), QSizeF(480, 3), screen),
        QRect(0, 0, 1600, 52));
}

TEST(FloatingImageRules, AFrameWholeOnTwoScreensIsNotMovedOntoOne)
{
    // Two 1440 × 900 screens side by side, the right one 200 px shorter
    // (Qt's coordinates); the frame's centre is on the right one.
    const QList<QRectF> screens { QRectF(0, 0, 1440, 900), QRectF(1440, 0, 1440, 700) };
    struct Case {
        const char* name;
        QRectF frame;
        QRectF expected;
    };
    // The first frame covers x 1341 to 1541 and lies on the two screens together, so it stays. The
    // second reaches down to y = 770, but the right screen ends at 700, so it moves wholly onto
    // that screen: x = 1440, y = 700 − 120 = 580. The third is pushed back to 2880 − 200 = 2680.
    const Case cases[] = {
        { "across the seam", { 1341, 100, 200, 120 }, { 1341, 100, 200, 120 } },
        { "across the seam and into the step", { 1341, 650, 200, 120 }, { 1440, 580, 200, 120 } },
        { "off the outer edge", { 2800, 100, 200, 120 }, { 2680, 100, 200, 120 } },
    };
    // screens[1] is the screen to move onto; the full list decides whether a move is needed at
    // all.
    for (const Case& c : cases)
        EXPECT_EQ(Rules::fittedFrame(c.frame, QSizeF(200, 120), screens[1], screens), c.expected)
            << c.name;
}

TEST(FloatingImageRules, ResizingByHandKeepsTheAspectAndTheOppositeEdges)
{
    const QSizeF natural(200, 100);
    const QRect start(100, 100, 200, 100);
    struct Case {
        Qt::Edges edges;
        QPoint delta;
        QRect expected;
    };
    // Edges here are x + width and y + height: 300 and 200 at the start. For the corner, −20 asks
    // for a scale of 1.1 and −50 for 1.5; 1.5 wins, and 300 × 150 measured back from (300, 200)
    // starts at (0, 50). Dragging the top down by 95 would leave a height of 5; the minimum of 32
    // puts the top at 200 − 32 = 168.
    const Case cases[] = {
        // Right edge: width leads, height follows, top left stays.
        { Qt::RightEdge, QPoint(100, 0), QRect(100, 100, 300, 150) },
        // Bottom edge: height leads.
        { Qt::BottomEdge, QPoint(0, 50), QRect(100, 100, 300, 150) },
        // Left edge: the right edge stays put.
        { Qt::LeftEdge, QPoint(-100, 0), QRect(0, 100, 300, 150) },
        // Top-left corner: bottom right stays; the larger move wins.
        { Qt::TopEdge | Qt::LeftEdge, QPoint(-20, -50), QRect(0, 50, 300, 150) },
        // Shrunk far below the minimum: the minimum at the same aspect.
        { Qt::RightEdge, QPoint(-190, 0), QRect(100, 100, 64, 32) },
        { Qt::TopEdge, QPoint(0, 95), QRect(100, 168, 64, 32) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::aspectResize(start, c.edges, c.delta, natural), c.expected)
            << int(c.edges) << " " << c.delta.x() << "," << c.delta.y();
}

TEST(FloatingImageRules, PastedImagesAreAtMost480OnTheLongerSide)
{
    // The scale is 480 / 1200 = 0.4, so 600 becomes 240. Images at or under 480 are left alone and
    // not enlarged.
    EXPECT_EQ(Rules::pastedSize(QSizeF(1200, 600)), QSizeF(480, 240));
    EXPECT_EQ(Rules::pastedSize(QSizeF(600, 1200)), QSizeF(240, 480));
    EXPECT_EQ(Rules::pastedSize(QSizeF(300, 200)), QSizeF(300, 200));
    EXPECT_EQ(Rules::pastedSize(QSizeF(480, 100)), QSizeF(480, 100));
    EXPECT_EQ(
        Rules::centredFrame(QSizeF(480, 240), QRectF(0, 0, 1440, 900)), QRectF(480, 330, 480, 240));
}

TEST(FloatingImageRules, ToolbarAndBadgeFollowTheLiveState)
{
    auto pasted = model(false);
    EXPECT_EQ(symbols(*pasted),
        QStringList({ u"circle.lefthalf.filled"_s, u"cursorarrow.slash"_s, u"lock.open"_s,
            u"doc.on.doc"_s, u"xmark"_s }));
    EXPECT_FALSE(Rules::badge(*pasted));

    auto area = model(true);
    const auto buttons = Rules::toolButtons(*area);
    // Fatal, because the checks after it index into the list.
    ASSERT_EQ(buttons.size(), 6);
    EXPECT_EQ(buttons[0].help, u"Go live"_s);
    EXPECT_EQ(buttons[0].action, Rules::Action::ToggleLive);
    EXPECT_EQ(buttons[1].help, u"Opacity 100% (click to change)"_s);

    area->setLive(true);
    area->setOpacity(0.75);
    area->setLocked(true);
    // With the live button in front the others move up by one, so opacity is at 1 and the lock at
    // 3.
    const auto live = Rules::toolButtons(*area);
    EXPECT_EQ(live[0].symbol, u"pause.fill"_s);
    EXPECT_EQ(live[0].help, u"Freeze (stop live)"_s);
    EXPECT_EQ(live[1].help, u"Opacity 75% (click to change)"_s);
    EXPECT_EQ(live[3].symbol, u"lock.fill"_s);
    EXPECT_EQ(live[3].help, u"Unlock"_s);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Rules::badge(*area), (Rules::Badge { u"LIVE"_s, Rules::Dot::Red }));

    // The source closed: no live button any more, the grey badge.
    area->setLive(false);
    // This flag brings the grey badge, not the missing target: the pasted image has no target
    // either and shows no badge.
    area->setLiveEnded(true);
    area->setTarget(std::nullopt);
    EXPECT_EQ(Rules::toolButtons(*area).size(), 5);
    EXPECT_EQ(Rules::badge(*area), (Rules::Badge { u"Source closed"_s, Rules::Dot::Grey }));
}

TEST(FloatingImageRules, TheToolbarLiesInsideWhenItFitsElseBesideThePinOnTheScreen)
{
    // Six buttons: 148 × 24. Global top-left coordinates.
    const QSizeF bar(148, 24);
    const QRectF screen(0, 0, 1600, 1000);
    struct Case {
        const char* what;
        QRectF pin;
        QRectF screen;
        QRectF rect;
        bool inside;
    };
    // Inside, the bar keeps 6 px from the pin's top and right: x = 100 + 300 − 6 − 148 = 246. It
    // therefore needs at least 160 × 36. Outside, the right edges line up and the gap is 4 px: 500
    // + 48 − 148 = 400 and 400 − 4 − 24 = 372. An x beyond the screen's left edge is moved onto
    // it. A bar laid over the top of a pin as tall as the screen still counts as not inside.
    const Case cases[] = {
        { "fits", { 100, 100, 300, 200 }, screen, { 246, 106, 148, 24 }, true },
        { "fits exactly", { 100, 100, 160, 36 }, screen, { 106, 106, 148, 24 }, true },
        { "a pixel too narrow: above", { 100, 100, 159, 100 }, screen, { 111, 72, 148, 24 },
            false },
        { "a pixel too low: above", { 100, 100, 300, 35 }, screen, { 252, 72, 148, 24 }, false },
        { "48 x 48", { 500, 400, 48, 48 }, screen, { 400, 372, 148, 24 }, false },
        { "no room above: below", { 500, 10, 48, 48 }, screen, { 400, 62, 148, 24 }, false },
        { "as tall as the screen: over its top", { 500, 0, 48, 1000 }, screen, { 400, 6, 148, 24 },
            false },
        { "at the screen's left edge", { 0, 400, 48, 48 }, screen, { 0, 372, 148, 24 }, false },
        { "on a screen right of the first", { 1600, 300, 48, 48 }, { 1600, 0, 1440, 900 },
            { 1600, 272, 148, 24 }, false },
    };
    for (const Case& c : cases) {
        const Rules::ToolbarPlace place = Rules::toolbarPlace(c.pin, bar, c.screen);
        EXPECT_EQ(place.rect, c.rect) << c.what;
        EXPECT_EQ(place.inside, c.inside) << c.what;
    }
}

TEST(FloatingImageRules, SummaryTitles)
{
    EXPECT_EQ(Rules::summaryTitle(u"Pattern"_s, false), u"Pattern"_s);
    EXPECT_EQ(Rules::summaryTitle(u"Pattern"_s, true), u"Pattern (live)"_s);
    EXPECT_EQ(Rules::summaryTitle(u"Pasted image"_s, false), u"Pasted image"_s);
    // No name at all falls back to a general title.
    EXPECT_EQ(Rules::summaryTitle(std::nullopt, false), u"Image"_s);
}
