// The fan's window shape without a compositor: every swatch whole, as
// drawn, and nothing between or around them.
#include "note_window/widgets/fan/ColorFanView.h"

#include "note_window/fan/ColorFanState.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Points on a circle of `r` about `c`.
QList<QPoint> ring(QPointF c, double r)
{
    QList<QPoint> points;
    for (int k = 0; k < 16; ++k) {
        const double a = k * std::numbers::pi / 8;
        points.append((c + QPointF(std::cos(a) * r, std::sin(a) * r)).toPoint());
    }
    return points;
}

} // namespace

TEST(ColorFanViewTest, ShapeHoldsEachSwatchAsDrawnAndNothingElse)
{
    for (const ColorFanArc& arc : { ColorFanArc::aboveRight(), ColorFanArc::belowLeft() }) {
        ColorFanState state(0, arc);
        ColorFanView view(state);
        view.show();
        // Sprung in: swatches at full size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isAnimating(); }, 5000));
        const QRegion shape = view.swatchRegion();
        const double r = ColorFanArc::kSwatchSize / 2;
        for (int i = 0; i < ColorFanArc::kSwatchCount; ++i) {
            const QPointF c = view.swatchCenter(i);
            EXPECT_TRUE(shape.contains(c.toPoint())) << "swatch " << i;
            for (const QPoint& p : ring(c, r - 1.5))
                EXPECT_TRUE(shape.contains(p)) << "swatch " << i << " at " << p.x() << "," << p.y();
        }
        // The fan's centre, and beyond the outer edge of the swatches.
        const QPointF centre(view.width() / 2.0, view.height() / 2.0);
        EXPECT_FALSE(shape.contains(centre.toPoint()));
        for (const QPoint& p : ring(centre, arc.radius + r + 3))
            EXPECT_FALSE(shape.contains(p)) << p.x() << "," << p.y();

        // The hovered swatch grows, and so does its part of the shape.
        state.setHovered(3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isAnimating(); }, 5000));
        EXPECT_TRUE(view.swatchRegion().contains(
            (view.swatchCenter(3) + QPointF(r * 1.3 - 1.5, 0)).toPoint()));
        EXPECT_FALSE(
            view.swatchRegion().contains((view.swatchCenter(0) - QPointF(0, r + 1.5)).toPoint()));
    }
}
