/*
 * Draws the chrome's symbols as strokes, filled shapes and letters, without any image files. A
 * symbol is laid out in a square whose side is the nominal size, centred in the caller's
 * rectangle, and its points are given as fractions of that square, so a shape scales with its
 * size. The letter symbols go through a helper that derives its font from the painter's. Pen,
 * brush and font change along the way, and a save and restore around the whole drawing keeps those
 * changes from the caller.
 */
#include "note_window/widgets/chrome/ChromeSymbols.h"

#include "common/widgets/FontResolver.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Starts from the painter's current font, so the family is kept and only size, weight and slant
// change.
QFont letterFont(const QPainter& painter, double points, bool italic, bool bold)
{
    QFont font = painter.font();
    FontResolver::setSize(font, points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The letter takes its colour from the pen the caller has set; only the font is changed here.
void drawLetter(QPainter& painter, const QRectF& box, const QString& letter, double points,
    bool italic, bool bold)
{
    painter.setFont(letterFont(painter, points * 1.15, italic, bold));
    painter.drawText(box, Qt::AlignCenter, letter);
}

} // namespace

void drawChromeSymbol(QPainter& painter, ChromeSymbol symbol, const QRectF& rect, double points,
    const QColor& color, bool heavy)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = points; // the glyph's em box
    // The size of `rect` plays no part, only its centre: a 14-wide well starting at 4 has its
    // centre at 11, so a 6.5 symbol starts at 7.75.
    const QRectF box(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    // The stroke grows with the size but is never thinner than 1: at 13 it is 1.17, or 2.08 when
    // heavy, while at 10 the plain 0.9 is raised to 1.
    const double line = std::max(1.0, s * (heavy ? 0.16 : 0.09));
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Maps fractions of the box to painter coordinates, with y growing downwards: (0, 0) is the
    // top left corner and (1, 1) the bottom right.
    const auto at
        = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * s); };

    switch (symbol) {
    case ChromeSymbol::XMark:
        painter.drawLine(at(0.15, 0.15), at(0.85, 0.85));
        painter.drawLine(at(0.85, 0.15), at(0.15, 0.85));
        break;
    case ChromeSymbol::ChevronUp:
        painter.drawPolyline(QPolygonF { at(0.1, 0.7), at(0.5, 0.3), at(0.9, 0.7) });
        break;
    case ChromeSymbol::ChevronDown:
        painter.drawPolyline(QPolygonF { at(0.1, 0.3), at(0.5, 0.7), at(0.9, 0.3) });
        break;
    case ChromeSymbol::Timer: {
        const QRectF dial(at(0.1, 0.15), at(0.9, 0.95));
        painter.drawEllipse(dial);
        // The stem ends at 0.14, just above the dial's top edge at 0.15.
        painter.drawLine(at(0.5, 0.02), at(0.5, 0.14));
        painter.drawLine(dial.center(), at(0.68, 0.38));
        break;
    }
    case ChromeSymbol::EyeSlash: {
        QPainterPath eye;
        // The control points pull the lids without being reached: the upper curve peaks at 0.275
        // and the lower one at 0.725, not at 0.05 and 0.95.
        eye.moveTo(at(0.05, 0.5));
        eye.quadTo(at(0.5, 0.05), at(0.95, 0.5));
        eye.quadTo(at(0.5, 0.95), at(0.05, 0.5));
        painter.drawPath(eye);
        // Set only after the outline is drawn, so that the pupil is filled and the eye is not.
        painter.setBrush(color);
        painter.drawEllipse(QRectF(at(0.38, 0.38), at(0.62, 0.62)));
        painter.drawLine(at(0.12, 0.05), at(0.88, 0.95));
        break;
    }
    case ChromeSymbol::AppBadge: {
        painter.drawRoundedRect(QRectF(at(0.08, 0.12), at(0.82, 0.9)), s * 0.18, s * 0.18);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(at(0.66, 0.0), at(1.0, 0.34)));
        break;
    }
    case ChromeSymbol::Bold: drawLetter(painter, box, QStringLiteral("B"), s, false, true); break;
    case ChromeSymbol::Italic: drawLetter(painter, box, QStringLiteral("I"), s, true, false); break;
    case ChromeSymbol::Strikethrough:
        drawLetter(painter, box, QStringLiteral("S"), s, false, false);
        // The pen is still the symbol's own, as drawLetter() leaves it alone.
        painter.drawLine(at(0.12, 0.52), at(0.88, 0.52));
        break;
    case ChromeSymbol::Checklist:
        for (int row = 0; row < 2; ++row) {
            // The rows sit at 0.3 and 0.72; the ticks reach from 0.12 above to 0.1 below, so they
            // stay inside the box.
            const double y = 0.3 + row * 0.42;
            painter.drawPolyline(QPolygonF { at(0.05, y), at(0.15, y + 0.1), at(0.32, y - 0.12) });
            painter.drawLine(at(0.45, y), at(0.95, y));
        }
        break;
    case ChromeSymbol::ListBullet:
        for (int row = 0; row < 3; ++row) {
            const double y = 0.2 + row * 0.3;
            // The bullet is filled without an outline; the inner restore brings the pen back for
            // the line beside it.
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(at(0.12, y), s * 0.07, s * 0.07);
            painter.restore();
            painter.drawLine(at(0.35, y), at(0.95, y));
        }
        break;
    case ChromeSymbol::Photo: {
        painter.drawRoundedRect(QRectF(at(0.05, 0.15), at(0.95, 0.85)), s * 0.1, s * 0.1);
        painter.drawPolyline(QPolygonF {
            at(0.12, 0.78), at(0.4, 0.48), at(0.6, 0.66), at(0.72, 0.55), at(0.88, 0.74) });
        painter.drawEllipse(QRectF(at(0.62, 0.26), at(0.76, 0.4)));
        break;
    }
    case ChromeSymbol::LockFill: {
        // Arc angles count in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this is the upper half of the ellipse.
        painter.drawArc(QRectF(at(0.25, 0.05), at(0.75, 0.6)), 0, 180 * 16);
        painter.drawLine(at(0.25, 0.32), at(0.25, 0.45));
        painter.drawLine(at(0.75, 0.32), at(0.75, 0.45));
        // Without a pen the body keeps its exact size, its top at 0.45 where the two legs of the
        // shackle end.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(at(0.12, 0.45), at(0.88, 0.95)), s * 0.08, s * 0.08);
        break;
    }
    case ChromeSymbol::Key: {
        painter.drawEllipse(QRectF(at(0.05, 0.3), at(0.45, 0.7)));
        painter.drawLine(at(0.45, 0.5), at(0.95, 0.5));
        painter.drawLine(at(0.8, 0.5), at(0.8, 0.68));
        painter.drawLine(at(0.66, 0.5), at(0.66, 0.64));
        break;
    }
    }
    painter.restore();
}
