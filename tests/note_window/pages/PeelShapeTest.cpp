/*
 * Checks a page whose bottom-right corner is folded along the line x + y = c, with y growing
 * downwards. A table of folds on a 200 by 100 page pins down the exact corner points of the part
 * left flat, the lifted part and the mirrored flap. A second group of tests turns a shape into a
 * painter path and compares areas over several folds, so wrong points show up even where none are
 * listed. The last test covers the triangle in the corner that takes hits.
 */
#include "note_window/pages/PeelShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Points = QList<QPointF>;

// Compares point by point, so the order and the starting corner count: the same polygon begun at
// another corner fails.
void expectPoints(const Points& actual, const Points& expected)
{
    // Must come before the loop, which indexes expected by the size of actual. A failure leaves
    // only this helper, so the caller still checks its remaining polygons.
    ASSERT_EQ(actual.size(), expected.size()) << "got " << actual.size() << " points";
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << "point " << i;
    }
}

struct FoldCase {
    const char* name;
    double c;
    Points flat;
    Points lifted;
    Points flap;
};

class PeelShapeFolds : public ::testing::TestWithParam<FoldCase> { };

TEST_P(PeelShapeFolds, PolygonsOfA200By100Page)
{
    const FoldCase& fold = GetParam();
    const QSizeF size(200, 100);
    SCOPED_TRACE(fold.name);
    expectPoints(PeelShape::flatPolygon(size, fold.c), fold.flat);
    expectPoints(PeelShape::liftedPolygon(size, fold.c), fold.lifted);
    expectPoints(PeelShape::flapPolygon(size, fold.c), fold.flap);
}

const Points wholePage { { 0, 0 }, { 200, 0 }, { 200, 100 }, { 0, 100 } };

// A point (x, y) mirrored in the fold lands on (c - y, c - x). At 260 the corner (200, 100) goes
// to (160, 60); at 150 it goes to (50, -50), above the page, so the flap ends at y = 0.
INSTANTIATE_TEST_SUITE_P(Folds, PeelShapeFolds,
    ::testing::Values(
        // Flat: the corner lies on the fold, so lifted and flap shrink to it.
        FoldCase { "flat", 300, wholePage, { { 200, 100 } }, { { 200, 100 } } },
        FoldCase { "beyond the page", 301, wholePage, {}, {} },
        FoldCase { "fold at 260", 260,
            { { 0, 0 }, { 200, 0 }, { 200, 60 }, { 160, 100 }, { 0, 100 } },
            { { 200, 60 }, { 200, 100 }, { 160, 100 } },
            { { 200, 60 }, { 160, 60 }, { 160, 100 } } },
        FoldCase { "whole page lifted", 0, { { 0, 0 } }, wholePage, { { 0, 0 } } },
        // The flap of a deep fold sticks out past the top and left edges and
        // is cut there.
        FoldCase { "deep fold", 150, { { 0, 0 }, { 150, 0 }, { 50, 100 }, { 0, 100 } },
            { { 150, 0 }, { 200, 0 }, { 200, 100 }, { 50, 100 } },
            { { 150, 0 }, { 50, 0 }, { 50, 100 } } }));

TEST(PeelShapeTest, PathFollowsPolygonAndIgnoresRectOrigin)
{
    const PeelShape shape { PeelShape::Kind::Lifted, 260 };
    const QPainterPath path = shape.path(QRectF(50, 70, 200, 100));
    ASSERT_EQ(path.elementCount(), 4); // move, two lines, the closing line
    // With the origin of the rectangle added, this would be (250, 130).
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(200, 60));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(200, 100));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(160, 100));
    EXPECT_TRUE(PeelShape::makePath(PeelShape::Kind::Flap, { 200, 100 }, 301).isEmpty());
}

// Sums the cross products of neighbouring corners, which gives twice the signed area. A single
// point yields 0, and an empty list skips the loop and its modulo.
double area(const Points& polygon)
{
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF p = polygon[i];
        const QPointF q = polygon[(i + 1) % polygon.size()];
        twice += p.x() * q.y() - q.x() * p.y();
    }
    return std::abs(twice) / 2;
}

TEST(PeelShapeTest, FlatAndLiftedTileThePageAndTheFlapFitsOnIt)
{
    const QSizeF size(260, 220);
    // The fold at 220 passes through the bottom-left corner, 260 through the top-right one and 480
    // through the folded corner itself.
    for (const double c : { 0.0, 37.5, 220.0, 260.0, 333.3, 479.0, 480.0 }) {
        const double flat = area(PeelShape::flatPolygon(size, c));
        const double lifted = area(PeelShape::liftedPolygon(size, c));
        const double flap = area(PeelShape::flapPolygon(size, c));
        EXPECT_NEAR(flat + lifted, 260.0 * 220.0, 1e-6) << c;
        EXPECT_LE(flap, lifted + 1e-6) << c;
        // Near the corner the mirrored triangle lies fully on the page.
        if (c >= 260) {
            // The tip of the flap is (c - 220, c - 260), which has no negative coordinate from 260
            // on, so nothing is cut off.
            EXPECT_NEAR(flap, lifted, 1e-6) << c;
        }
        for (const QPointF p : PeelShape::flapPolygon(size, c))
            EXPECT_TRUE(QRectF(0, 0, 260, 220).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(p));
    }
}

TEST(CornerTriangleTest, PathAndHitArea)
{
    const QRectF square(60, 40, 40, 40);
    const QPainterPath path = CornerTriangle::path(square);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(100, 40));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(100, 80));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(60, 80));

    struct Hit {
        QPointF point;
        bool inside;
    };
    // The diagonal is x + y = 140: (81, 61) sums to 142 and (79, 59) to 138. The point (101, 79)
    // is past the diagonal too, so the square's bounds must be tested as well.
    const Hit hits[] = {
        { { 99, 79 }, true }, // at the corner
        { { 81, 61 }, true }, // just past the diagonal
        { { 79, 59 }, false }, // just before it
        { { 61, 41 }, false }, // upper-left half of the square
        { { 101, 79 }, false }, // outside the square
    };
    for (const Hit& hit : hits)
        EXPECT_EQ(CornerTriangle::contains(square, hit.point), hit.inside)
            << hit.point.x() << "," << hit.point.y();
}

} // namespace
