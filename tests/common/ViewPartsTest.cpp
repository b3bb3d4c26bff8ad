/*
 * Exercises small widget pieces through what can be seen from outside: the alpha of painted
 * pixels, child geometry, emitted signals and window position. The mask, well and palette tests
 * need no shown window, while the hosting view and drag strip tests wait until theirs is exposed
 * before they measure or click. The drag tests share a fixture whose parent window counts the
 * right presses that the strip lets through.
 */
#include "common/widgets/DimpleWell.h"
#include "common/widgets/FirstMouseHostingView.h"
#include "common/widgets/GlassBackground.h"
#include "common/widgets/WidgetAppearance.h"
#include "common/widgets/WindowDragArea.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(GlassBackground, MaskIsARoundedSquareOfTwiceTheRadiusPlusOne)
{
    // The side is twice the radius plus one, so radius 0 gives 2 * 0 + 1 = 1 pixel, and that pixel
    // has to be opaque.
    const QImage zero = GlassBackground::maskImage(0);
    EXPECT_EQ(zero.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(zero.pixel(0, 0)), 255); // the whole view shows

    // Radius 10 gives a side of 21 with its middle at (10, 10). Alpha alone decides what is
    // inside.
    const QImage ten = GlassBackground::maskImage(10);
    ASSERT_EQ(ten.size(), QSize(21, 21));
    EXPECT_EQ(qAlpha(ten.pixel(10, 10)), 255);
    EXPECT_EQ(qAlpha(ten.pixel(0, 10)), 255); // edge middle is inside
    EXPECT_EQ(qAlpha(ten.pixel(0, 0)), 0); // the corner is cut away
    EXPECT_EQ(GlassBackground(6).mask().size(), QSize(13, 13));
}

TEST(FirstMouseHostingView, RootFillsTheHostWithoutDrivingItsSize)
{
    // Created with new because the host becomes its parent, and a QWidget deletes its children.
    auto* root = new QLabel(QStringLiteral("a long label that would like to be much wider"));
    FirstMouseHostingView host(root);
    host.resize(200, 120);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Guards the test itself: a label content with 200 pixels would fit the host anyway, and the
    // geometry check would prove nothing.
    ASSERT_GT(root->sizeHint().width(), 200);
    EXPECT_EQ(root->parentWidget(), &host);
    EXPECT_EQ(root->geometry(), QRect(0, 0, 200, 120));
    // No layout: the host's own limits stay free of the root's.
    EXPECT_EQ(host.minimumSizeHint(), QSize());
    // Wider but lower than before, so the root has to follow in both directions, and within the
    // resize call itself.
    host.resize(300, 90);
    EXPECT_EQ(root->geometry(), QRect(0, 0, 300, 90));
}

// Counts the right-button presses that reach it.
class PressCountingWindow final : public QWidget {
public:
    int rightPresses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handler is not called, so the press counts as handled here.
        if (event->button() == Qt::RightButton) ++rightPresses;
    }
};

class DragAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(260, 220);
        window.move(100, 100);
        // Owned by the window through Qt's parent link, so the fixture has nothing to delete.
        area = new WindowDragArea(&window);
        // The strip starts 40 pixels down, which makes strip and window coordinates differ and
        // lets the tests tell them apart.
        area->setGeometry(0, 40, 260, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    PressCountingWindow window;
    WindowDragArea* area = nullptr;
};

TEST_F(DragAreaTest, DoubleClickSignalsAndDoesNotMove)
{
    int calls = 0;
    QObject::connect(area, &WindowDragArea::doubleClicked, &window, [&] { ++calls; });
    const QPoint start = window.pos();
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(window.pos(), start);
}

TEST_F(DragAreaTest, RightClickReportsWindowPointOrIsLeftToParent)
{
    // This click has to come before the connect below, since whether rightClicked has a listener
    // decides who gets the press.
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(window.rightPresses, 1); // nothing connected: the parent's

    std::optional<QPoint> point;
    QObject::connect(area, &WindowDragArea::rightClicked, &window, [&](QPoint p) { point = p; });
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(20, 10));
    ASSERT_TRUE(point);
    // The strip's offset is added: (20, 10) + (0, 40) = (20, 50).
    EXPECT_EQ(*point, QPoint(20, 50)); // from the window's top left
    EXPECT_EQ(window.rightPresses, 1);
}

TEST_F(DragAreaTest, MoveStartsOnlyPastTheThreshold)
{
    // The offscreen platform has no window manager to hand the move to, so
    // the strip moves the window itself.
    const QPoint start = window.pos();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(20, 10));
    // One pixel from the press at (20, 10), which is still too little to start a move.
    QMouseEvent small(QEvent::MouseMove, QPointF(21, 10), area->mapToGlobal(QPointF(21, 10)),
        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(area, &small);
    EXPECT_EQ(window.pos(), start);
    // The global point is worked out here, while the window is still at its start. The distance
    // from the press is (50 - 20, 30 - 10) = (30, 20), and the window must shift by all of it,
    // with nothing taken off for the threshold.
    QMouseEvent far(QEvent::MouseMove, QPointF(50, 30), area->mapToGlobal(QPointF(50, 30)),
        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(area, &far);
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(50, 30));
}

TEST(DimpleWell, FloorOnlyWithoutRimOnlyAndDarkerInDark)
{
    // Paints on a transparent image, so the alpha read back is only what the well laid down. The
    // sample at (14, 20) lies below the middle of the 28 pixel square and clear of the rim.
    auto centreAlpha = [](bool rimOnly, Appearance appearance) {
        QImage image(28, 28, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DimpleWell::paint(painter, QRectF(0, 0, 28, 28), rimOnly, appearance);
        // The painter has to finish before the image's pixels are read.
        painter.end();
        return qAlpha(image.pixel(14, 20));
    };
    EXPECT_EQ(centreAlpha(true, Appearance::Light), 0);
    EXPECT_GT(centreAlpha(false, Appearance::Light), 0);
    EXPECT_GT(centreAlpha(false, Appearance::Dark), centreAlpha(false, Appearance::Light));
}

TEST(WidgetAppearance, PaletteCarriesTheAppearanceToChildren)
{
    QWidget window;
    QWidget child(&window);
    // The child never gets a palette of its own, so each later answer reaches it by inheritance
    // from the window.
    EXPECT_EQ(widgetAppearance(child), Appearance::Light);
    window.setPalette(paletteForAppearance(Appearance::Dark));
    EXPECT_EQ(widgetAppearance(child), Appearance::Dark);
    window.setPalette(paletteForAppearance(Appearance::Light));
    EXPECT_EQ(widgetAppearance(child), Appearance::Light);
}

} // namespace
