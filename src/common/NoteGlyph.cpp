/*
 * Builds the glyph's paths at the size of a given rectangle, then paints them in one colour. in()
 * scales both the points and the line widths, so draw() needs no transform of its own.
 */
#include "common/NoteGlyph.h"

#include <QPainter>

NoteGlyph NoteGlyph::in(const QRectF& rect)
{
    // Width alone sets the scale: at 36 wide a unit is 2, and the point (3, 1.5) lies 6 right of
    // and 3 below the corner.
    const double u = rect.width() / 18.0;
    const auto at = [&](double x, double y) { return rect.topLeft() + QPointF(x * u, y * u); };

    NoteGlyph glyph;
    glyph.outline.moveTo(at(3, 1.5));
    glyph.outline.lineTo(at(15, 1.5));
    glyph.outline.lineTo(at(15, 9));
    glyph.outline.lineTo(at(10, 14));
    glyph.outline.lineTo(at(3, 14));
    glyph.outline.closeSubpath();
    glyph.outlineWidth = 1.3 * u;

    // The fold shares its slanted edge, (15, 9) to (10, 14), with the outline; move both together.
    glyph.corner.moveTo(at(15, 9));
    glyph.corner.lineTo(at(10, 9));
    glyph.corner.lineTo(at(10, 14));
    glyph.corner.closeSubpath();

    for (const double y : { 5.2, 8.2 }) {
        glyph.strokes.moveTo(at(6, y));
        glyph.strokes.lineTo(at(12, y));
    }
    // The next sheet's edge lies below the outline, which ends at 14.
    glyph.strokes.moveTo(at(5, 16.4));
    glyph.strokes.lineTo(at(11, 16.4));
    glyph.strokeWidth = 1.2 * u;
    return glyph;
}

void NoteGlyph::draw(QPainter& painter, const QColor& color) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);
    painter.fillPath(corner, color);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(strokes);
    painter.restore();
}
