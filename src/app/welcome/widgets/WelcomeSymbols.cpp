/*
 * Paints one symbol per call into the caller's painter. Two of the symbols are passed on to the
 * window chrome's drawing function before any painter state is touched. For the others, a square
 * box, a pen and two coordinate helpers are set up first, and a switch then strokes or fills the
 * shape in fractions of that box. The painter is saved before this and restored after it, so the
 * caller's pen, brush and render hints survive.
 */
#include "app/welcome/widgets/WelcomeSymbols.h"

#include "note_window/widgets/chrome/ChromeSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void drawWelcomeSymbol(QPainter& painter, WelcomeSymbol symbol, const QRectF& rect, double points,
    const QColor& color, bool heavy)
{
    // Returns before save(), so no restore() is owed.
    if (symbol == WelcomeSymbol::Timer) {
        drawChromeSymbol(painter, ChromeSymbol::Timer, rect, points, color, heavy);
        return;
    }
    if (symbol == WelcomeSymbol::ChevronUp) {
        drawChromeSymbol(painter, ChromeSymbol::ChevronUp, rect, points, color, heavy);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the centre of `rect` counts, its size neither scales nor clips: 20 points in a 40 x 40
    // rect at the origin fill the square from 10 to 30.
    const double s = points;
    const QRectF box(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    // Strokes scale with the symbol but stay at least 1 wide: at 10 points the normal 0.9 becomes
    // 1.0, the heavy one is 1.4.
    const double line = std::max(1.0, s * (heavy ? 0.14 : 0.09));
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Maps box fractions to painter coordinates, with (0, 0) at the top left and y growing
    // downwards.
    const auto at
        = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    const auto circle = [&](double cx, double cy, double r) {
        return QRectF(at(cx - r, cy - r), at(cx + r, cy + r));
    };

    switch (symbol) {
    case WelcomeSymbol::Scissors:
        painter.drawEllipse(circle(0.24, 0.78, 0.15));
        painter.drawEllipse(circle(0.76, 0.78, 0.15));
        painter.drawLine(at(0.34, 0.66), at(0.78, 0.04));
        painter.drawLine(at(0.66, 0.66), at(0.22, 0.04));
        break;
    case WelcomeSymbol::Terminal:
        painter.drawRoundedRect(QRectF(at(0.02, 0.1), at(0.98, 0.9)), s * 0.14, s * 0.14);
        painter.drawPolyline(QPolygonF { at(0.22, 0.34), at(0.4, 0.5), at(0.22, 0.66) });
        painter.drawLine(at(0.5, 0.68), at(0.76, 0.68));
        break;
    case WelcomeSymbol::Power: {
        const QRectF ring = circle(0.5, 0.55, 0.38);
        // An arc open at the top, 50° either side of straight up.
        painter.drawArc(ring, 140 * 16, -280 * 16);
        painter.drawLine(at(0.5, 0.06), at(0.5, 0.5));
        break;
    }
    case WelcomeSymbol::HalfCircle: {
        const QRectF ring = circle(0.5, 0.5, 0.42);
        painter.drawEllipse(ring);
        QPainterPath half;
        half.moveTo(ring.center());
        // From the top, 180° counterclockwise: the left half is filled.
        half.arcTo(ring, 90, 180);
        half.closeSubpath();
        painter.fillPath(half, color);
        break;
    }
    case WelcomeSymbol::DashedRect: {
        QPen dashed = pen;
        dashed.setCapStyle(Qt::FlatCap);
        // Dashes are measured in pen widths. Round caps would add half a width to both ends of a
        // dash and shrink the 1.6 gap to 0.6, hence the flat caps.
        dashed.setDashPattern({ 2.2, 1.6 });
        painter.setPen(dashed);
        painter.drawRoundedRect(QRectF(at(0.04, 0.16), at(0.96, 0.84)), s * 0.1, s * 0.1);
        break;
    }
    case WelcomeSymbol::Wifi: {
        QPen arcs = pen;
        painter.setPen(arcs);
        for (const double r : { 0.22, 0.42, 0.62 })
            painter.drawArc(circle(0.5, 0.86, r), 45 * 16, 90 * 16);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(circle(0.5, 0.84, 0.07));
        break;
    }
    case WelcomeSymbol::Battery: {
        const QRectF body(at(0.0, 0.28), at(0.86, 0.72));
        painter.drawRoundedRect(body, s * 0.1, s * 0.1);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(at(0.9, 0.42), at(1.0, 0.58)), s * 0.03, s * 0.03);
        // Three quarters full.
        const QRectF inner = body.adjusted(line * 1.5, line * 1.5, -line * 1.5, -line * 1.5);
        // The inset of 1.5 strokes leaves one stroke of air, as half of the outline lies inside
        // `body`.
        painter.drawRect(QRectF(inner.topLeft(), QSizeF(inner.width() * 0.75, inner.height())));
        break;
    }
    case WelcomeSymbol::Search:
        painter.drawEllipse(circle(0.42, 0.42, 0.3));
        painter.drawLine(at(0.64, 0.64), at(0.92, 0.92));
        break;
    case WelcomeSymbol::CheckCircle: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(circle(0.5, 0.5, 0.5));
        // The tick is white whatever `color` is, and `heavy` does not change it.
        QPen tick(Qt::white, std::max(1.2, s * 0.12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF { at(0.28, 0.52), at(0.44, 0.68), at(0.73, 0.34) });
        break;
    }
    // Both have returned above; they are listed so that the switch names every symbol.
    case WelcomeSymbol::Timer:
    case WelcomeSymbol::ChevronUp: break;
    }
    painter.restore();
}
