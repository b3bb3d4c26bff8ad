#pragma once

#include "common/Appearance.h"
#include "note_window/pages/CurlShading.h"
#include "notes/PageAnimations.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Paints the curls of a note in widget units, page at (0, 0)-(w, h).
namespace CurlPainter {

// Fills `path` with a gradient given in unit points of the page.
void fillGradient(
    QPainter& painter, const QPainterPath& path, const UnitGradient& gradient, QSizeF size);
// The folded-back flap with its shadow and the light across its curve.
void drawFlap(QPainter& painter, const QColor& paper, double c, QSizeF size);
// The resting or pulled corner: the next page under the lifted region, the
// flap's shadow on it, then the flap.
void drawCornerCurl(
    QPainter& painter, QSizeF size, double c, const QColor& paper, const QColor& beneath);
// What drawCornerCurl() can touch: a paint elsewhere leaves the corner be.
QRectF cornerCurlBounds(QSizeF size, double c);
// The sheet of a page turn at fold `c`.
void drawPageTurn(
    QPainter& painter, const PageTurn& turn, const QColor& paper, double c, QSizeF size);
// A whole note curling off at fold `c`, its darkened underside at `underside`.
void drawPeelOff(QPainter& painter, const PeelOff& peel, double c, double underside, QSizeF size,
    Appearance appearance);
// The note-with-folded-corner glyph in black; answers true (it always draws).
bool drawNoteGlyph(QPainter& painter, const QRectF& rect);

} // namespace CurlPainter
