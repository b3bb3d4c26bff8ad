// The picker's windows and views offscreen, with a clock the test steps.
#include "images/widgets/RegionPicker.h"
#include "images/widgets/SelectionOverlayWindow.h"
#include "images/widgets/SelectionView.h"
#include "support/FakeClock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each pick started through begin() appends one entry to `results` when it completes: a frame, or
// an empty optional for a cancelled pick. The vector's size therefore tells whether and how often
// the completion ran, apart from what it reported. Gestures go to the first overlay's view, and
// time passes only through `clock`.
class RegionPickerTest : public ::testing::Test {
protected:
    FakeClock clock;
    // Must stay below `clock`: members are built in declaration order and destroyed in reverse, so
    // the clock exists for the picker's whole life.
    RegionPicker picker { clock };
    std::vector<std::optional<QRectF>> results;

    void begin()
    {
        picker.begin([this](std::optional<QRectF> frame) { results.push_back(frame); });
    }
    // Needs a running pick, as first() requires a non-empty list. Looked up on each call because a
    // test may begin more than one pick.
    SelectionView& view() { return picker.overlays().first()->view(); }
    void dragInView(QPointF from, QPointF to)
    {
        QTest::mousePress(&view(), Qt::LeftButton, {}, from.toPoint());
        QTest::mouseMove(&view(), to.toPoint());
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, to.toPoint());
    }
};

} // namespace

TEST_F(RegionPickerTest, OneOverlayPerScreenAndTheResultFollowsTheOverlaysAfterADelay)
{
    begin();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(picker.overlays().size(), screens.size());
    EXPECT_EQ(picker.overlays().first()->geometry(), screens.first()->geometry());
    EXPECT_TRUE(picker.overlays().first()->windowFlags() & Qt::X11BypassWindowManagerHint);

    // A second begin during the pick is ignored.
    bool secondCalled = false;
    picker.begin([&](std::optional<QRectF>) { secondCalled = true; });
    EXPECT_EQ(picker.overlays().size(), screens.size());

    dragInView(QPointF(100, 50), QPointF(420, 250));
    EXPECT_FALSE(picker.isPicking()) << "the overlays close at once";
    EXPECT_TRUE(results.empty());
    clock.advance(0.14);
    EXPECT_TRUE(results.empty()) << "the completion waits 0.15 s";
    // 0.14 + 0.02 = 0.16 s, so the two steps bracket the delay from both sides.
    clock.advance(0.02);
    ASSERT_EQ(results.size(), 1u);
    // Global points, y up from the bottom of the primary screen.
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const QPoint topLeft = screens.first()->geometry().topLeft() + QPoint(100, 50);
    // The y is that of the lower edge: on a primary screen 800 high at the origin, a top of 50 and
    // a height of 200 give 800 - 50 - 200 = 550.
    EXPECT_EQ(results[0],
        QRectF(topLeft.x(), primary.y() + primary.height() - topLeft.y() - 200, 320, 200));
    EXPECT_FALSE(secondCalled);
}

TEST_F(RegionPickerTest, SmallDragsGoOnAndCancelsReportNothing)
{
    begin();
    dragInView(QPointF(10, 20), QPointF(17, 40)); // 7 wide
    EXPECT_TRUE(picker.isPicking());
    // The drag was 7 by 20, so one short side is enough to drop the selection.
    EXPECT_FALSE(view().selection().has_value());
    QTest::keyClick(&view(), Qt::Key_A);
    EXPECT_TRUE(picker.isPicking()) << "other keys do nothing";
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_FALSE(picker.isPicking());
    // A cancel also reports through the delay, and a step of exactly 0.15 s reaches it.
    clock.advance(0.15);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].has_value());

    // The same picker serves a second pick; here the right press alone cancels, with no release
    // sent.
    begin();
    QTest::mousePress(&view(), Qt::RightButton, {}, QPoint(30, 30));
    clock.advance(0.15);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].has_value());
}

TEST_F(RegionPickerTest, TheViewDrawsTheHintThenTheSelectionWithItsSize)
{
    begin();
    SelectionView& v = view();
    // A fixed size puts the middle at (400, 300), whatever the screen, so the pixels probed below
    // hold.
    v.resize(800, 600);
    const QImage idle = v.grab().toImage();
    // Dimmed all over, with the hint pill in the middle.
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(500, 350));
    // No release follows, since that would end the pick before the grab.
    QTest::mouseMove(&v, QPoint(700, 500));
    ASSERT_EQ(v.selection(), QRect(500, 350, 200, 150));
    const QImage picking = v.grab().toImage();
    EXPECT_EQ(picking.pixelColor(600, 350), QColor(Qt::white)) << "the outline";
    // The hint's pill sits just above the middle line until a selection exists.
    EXPECT_LT(idle.pixelColor(400, 290).alpha(), 255);
    EXPECT_GT(idle.pixelColor(400, 290).alpha(), picking.pixelColor(400, 290).alpha());
    // (20, 20) lies outside both the hint and the selection, so it serves as the reference for
    // dimming.
    EXPECT_EQ(picking.pixelColor(400, 290), picking.pixelColor(20, 20)) << "plain dimming";
    // The size pill below the selection.
    EXPECT_GT(picking.pixelColor(505, 510).alpha(), picking.pixelColor(20, 20).alpha());
    const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        idle.save(QString::fromLocal8Bit(dir) + QStringLiteral("/picker-hint.png"));
        picking.save(QString::fromLocal8Bit(dir) + QStringLiteral("/picker-view.png"));
    }
    EXPECT_EQ(
        SelectionView::hintText(), QStringLiteral("Drag to pin an area  \u00B7  Esc to cancel"));
}
