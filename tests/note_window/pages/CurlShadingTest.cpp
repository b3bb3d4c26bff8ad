/*
 * Checks the numbers behind the curl's shading and the note glyph, without painting. Gradient
 * points are fractions of the page's width and height, worked out from the fold, and may lie
 * beyond 1. The glyph is laid out on an 18-unit square and scaled to the rectangle it is given.
 */
#include "note_window/pages/CurlShading.h"
#include "common/NoteGlyph.h"

#include <gtest/gtest.h>

namespace {

TEST(CurlShadingTest, FlapGradientRunsFromCreaseTowardTip)
{
    // 200 x 100 folded at 260: lift 40, crease middle (130, 130).
    const FlapShading shading = flapShading({ 200, 100 }, 260);
    // The lift is 200 + 100 - 260 = 40 and the crease middle is half the fold, 130 on both axes.
    // The end lies half the lift further in, at 130 - 20 = 110.
    EXPECT_EQ(shading.gradient.start, QPointF(130.0 / 200, 130.0 / 100));
    EXPECT_EQ(shading.gradient.end, QPointF(110.0 / 200, 110.0 / 100));
    ASSERT_EQ(shading.gradient.stops.size(), 3);
    EXPECT_EQ(shading.gradient.stops[0], (GradientStop { 0.0, blackAt(0.16) }));
    EXPECT_EQ(shading.gradient.stops[1], (GradientStop { 0.35, whiteAt(0.55) }));
    EXPECT_EQ(shading.gradient.stops[2], (GradientStop { 1.0, whiteAt(0.12) }));
    EXPECT_EQ(shading.shadowColor, blackAt(0.3));
    EXPECT_EQ(shading.shadowBlur, 5);
    EXPECT_EQ(shading.shadowOffset, QPointF(-2, -2));
}

TEST(CurlShadingTest, TinyPagesDivideByOne)
{
    // The lift is 0.5 + 0.25 - 0.5 = 0.25, so the end is 0.25 - 0.125 = 0.125. Dividing by the
    // real width would have doubled the x values.
    const FlapShading shading = flapShading({ 0.5, 0.25 }, 0.5);
    // lift 0.25, m 0.25: divided by 1, not by the page's own size.
    EXPECT_DOUBLE_EQ(shading.gradient.start.x(), 0.25);
    EXPECT_DOUBLE_EQ(shading.gradient.start.y(), 0.25);
    EXPECT_DOUBLE_EQ(shading.gradient.end.x(), 0.125);

    // An empty page would otherwise divide by zero. With 1 as divisor the start is 4 / 2 = 2 and
    // the end is 2 + 2 / 2 = 3.
    const UnitGradient shadow = cornerShadowGradient({ 0, 0 }, 4, 2);
    EXPECT_EQ(shadow.start, QPointF(2, 2));
    EXPECT_EQ(shadow.end, QPointF(3, 3));
}

TEST(CurlShadingTest, CornerShadowFadesTowardCorner)
{
    // A curl of 22 on this page puts the fold at 300 - 22 = 278. The shadow starts at half of
    // that, 139, and runs half the curl outward to 150, the opposite way from the flap's gradient.
    const UnitGradient shadow = cornerShadowGradient({ 200, 100 }, 278, 22);
    EXPECT_EQ(shadow.start, QPointF(139.0 / 200, 139.0 / 100));
    EXPECT_EQ(shadow.end, QPointF(150.0 / 200, 150.0 / 100));
    EXPECT_EQ(shadow.stops.first().color, blackAt(0.32));
    EXPECT_EQ(shadow.stops.last().color.alphaF(), 0.0f);
}

TEST(NoteGlyphTest, ScalesWithTheRectangle)
{
    // The unit u is the rectangle's side divided by 18, so a side of 24 gives 4/3.
    struct Case {
        QRectF rect;
        double u;
    };
    for (const Case& size : { Case { { 0, 0, 18, 18 }, 1.0 }, Case { { 0, 0, 24, 24 }, 4.0 / 3 },
             Case { { 10, 20, 36, 36 }, 2.0 } }) {
        const NoteGlyph glyph = NoteGlyph::in(size.rect);
        const QPointF origin = size.rect.topLeft();
        EXPECT_DOUBLE_EQ(glyph.outlineWidth, 1.3 * size.u);
        EXPECT_DOUBLE_EQ(glyph.strokeWidth, 1.2 * size.u);
        ASSERT_EQ(glyph.outline.elementCount(), 6);
        // In the third case, u = 2 from the origin (10, 20), this point is (10 + 6, 20 + 3) = (16,
        // 23). The offset origin shows that the position is added after scaling and isn't scaled
        // itself.
        EXPECT_EQ(QPointF(glyph.outline.elementAt(0)), origin + QPointF(3, 1.5) * size.u);
        EXPECT_EQ(QPointF(glyph.outline.elementAt(3)), origin + QPointF(10, 14) * size.u);
        EXPECT_EQ(glyph.corner.boundingRect(),
            QRectF(origin + QPointF(10, 9) * size.u, QSizeF(5, 5) * size.u));
        // Two text lines and the next sheet's edge.
        EXPECT_EQ(glyph.strokes.elementCount(), 6);
        // Each stroke is a move and a line, two elements, so index 5 is the end of the third one.
        EXPECT_EQ(QPointF(glyph.strokes.elementAt(5)), origin + QPointF(11, 16.4) * size.u);
    }
}

} // namespace
