/*
 * Holds the fonts, colours and small painting routines that the note's chrome shares. The painting
 * routines save and restore the painter, so a caller's pen, brush and hints survive the call.
 */
#include "note_window/widgets/chrome/ChromeStyle.h"

#include "common/widgets/FontResolver.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRectF>

namespace ChromeStyle {

QColor chromeInkColor(Appearance appearance)
{
    return isDarkAppearance(appearance) ? QColor::fromRgbF(1, 1, 1, 0.75F)
                                        : QColor::fromRgbF(0, 0, 0, 0.60F);
}

QFont systemFont(double points, QFont::Weight weight, bool rounded)
{
    QFont font = QApplication::font();
    // Desktops ship no rounded design of their UI face; the rounded texts
    // (badge digits, the "A" glyph) use tabular figures of the plain face.
    if (rounded) font.setStyleHint(QFont::SansSerif);
    // Works on a copy of the application's font, so family and other traits follow the desktop
    // while size and weight are set here.
    FontResolver::setSize(font, points);
    font.setWeight(weight);
    return font;
}

const QFont& noteTitleFont()
{
    // Built on the first call and then kept: a later change of the application font does not reach
    // it.
    static const QFont font = systemFont(17, QFont::DemiBold);
    return font;
}

QColor orange()
{
    return QColor::fromRgbF(1.0F, 0.58F, 0.0F);
}

void paintDimpleBead(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // Painted from back to front: two shadows, the colour, a shade from light to dark, then the
    // highlight. The inset of 1 leaves room for the shadow.
    const QRectF bead = rect.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Shadow: black 0.35, 0.75 pt down, softened by a second ring.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.18F));
    painter.drawEllipse(bead.adjusted(-0.5, 0.25, 0.5, 1.25));
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.35F));
    painter.drawEllipse(bead.translated(0, 0.75));
    painter.setBrush(color);
    painter.drawEllipse(bead);
    QLinearGradient shade(bead.topLeft(), bead.bottomLeft());
    shade.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.25F));
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.20F));
    painter.setBrush(shade);
    painter.drawEllipse(bead);
    // A 7.5 by 5 ellipse centred 2.5 above the bead's centre. For a 16 by 16 rect the centre is
    // (8, 8), so it runs from (4.25, 3) to (11.75, 8) and ends exactly at the middle.
    const QRectF highlight(bead.center().x() - 3.75, bead.center().y() - 2.5 - 2.5, 7.5, 5);
    QLinearGradient shine(highlight.topLeft(), highlight.bottomLeft());
    shine.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.55F));
    shine.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.setBrush(shine);
    painter.drawEllipse(highlight);
    painter.restore();
}

void paintGlossOverlay(QPainter& painter, const QRectF& rect)
{
    const QRectF circle = rect.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The gradient ends at the circle's middle; below that its last colour, fully transparent,
    // continues, so only the upper half is brightened.
    QLinearGradient gloss(circle.topLeft(), QPointF(circle.left(), circle.center().y()));
    gloss.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.6F));
    gloss.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.setBrush(gloss);
    painter.drawEllipse(circle);
    painter.restore();
}

void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QColor& highlight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the outline, so 0.75 of it falls outside `rect`; the caller has to
    // leave that room.
    painter.setPen(QPen(highlight, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

} // namespace ChromeStyle
