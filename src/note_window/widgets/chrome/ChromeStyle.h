#pragma once

#include "common/Appearance.h"

#include <QColor>
#include <QFont>

class QPainter;
class QRectF;

// Colours, fonts and small shapes the note chrome shares.
namespace ChromeStyle {

// Glyphs of the format and collapse dots and the lock symbol.
QColor chromeInkColor(Appearance appearance);
// The title field and title text: the system font at 17 pt, semibold.
const QFont& noteTitleFont();
// The system font at `points`, of `weight`; rounded where asked and installed.
QFont systemFont(double points, QFont::Weight weight, bool rounded = false);

QColor orange();

// The bead in a close dot: a coloured sphere with a highlight, within `rect`.
void paintDimpleBead(QPainter& painter, const QRectF& rect, const QColor& color);
// Where the keyboard focus is, on a chrome button Tab reached: an outline
// of `rect` (rounded by `radius`) in the highlight colour.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QColor& highlight);
// The gloss over a swatch of the colour fan.
void paintGlossOverlay(QPainter& painter, const QRectF& rect);

} // namespace ChromeStyle
