#pragma once

#include <QPainterPath>
#include <QRectF>

class QColor;
class QPainter;

// The note-with-folded-corner glyph on an 18-unit grid, scaled to a rectangle
// (u = width / 18, measured from its top-left corner). Everything is black;
// the tray icon and the welcome tour draw it as a template.
struct NoteGlyph {
    QPainterPath outline; // stroked, round joins and caps
    double outlineWidth = 0.0;
    QPainterPath corner; // filled
    QPainterPath strokes; // text lines and the next sheet's edge, round caps
    double strokeWidth = 0.0;

    static NoteGlyph in(const QRectF& rect);
    // Strokes and fills the glyph in `color`; the painter is left as it was.
    void draw(QPainter& painter, const QColor& color) const;
};
