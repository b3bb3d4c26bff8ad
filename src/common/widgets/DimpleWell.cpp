/*
 * Draws a round recess in layers, from the bottom up: an optional gradient floor, an inner shadow
 * and a light rim. The static paint() works from its arguments alone, so it can draw into a
 * painter of another widget; the paint event merely hands it this widget's rectangle, flag and
 * appearance.
 */
#include "common/widgets/DimpleWell.h"

#include "common/widgets/WidgetAppearance.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity));
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

QPen strokePen(const QBrush& brush, double width)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

DimpleWell::DimpleWell(bool rimOnly, QWidget* parent) : QWidget(parent), m_rimOnly(rimOnly)
{
    // Mouse events pass through to what lies under the well.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DimpleWell::setRimOnly(bool rimOnly)
{
    m_rimOnly = rimOnly;
    update();
}

void DimpleWell::paint(QPainter& painter, const QRectF& rect, bool rimOnly, Appearance appearance)
{
    const bool dark = isDarkAppearance(appearance);
    const double side = std::min(rect.width(), rect.height());
    // A 40 x 20 rectangle at the origin gets a circle 20 across, starting at x 10.
    const QRectF circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    if (!rimOnly) {
        QLinearGradient floor(circle.topLeft(), circle.bottomLeft());
        floor.setColorAt(0, black(dark ? 0.50 : 0.20));
        floor.setColorAt(1, black(dark ? 0.22 : 0.05));
        painter.setPen(Qt::NoPen);
        painter.setBrush(floor);
        painter.drawEllipse(circle);
        painter.setBrush(Qt::NoBrush);
    }

    // Inner shadow: the stroke moved down, seen only inside the well.
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.save();
    // The clip makes the ring one-sided. Inset by 0.5, moved down by 1 and 1.5 wide, the stroke
    // covers 0.75 to 2.25 below the top of the circle, but at the bottom only its last 0.25 lies
    // inside and the rest is cut off.
    painter.setClipPath(clip);
    painter.setPen(strokePen(black(dark ? 0.55 : 0.22), 1.5));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5).translated(0, 1));
    // This also drops the clip, which would otherwise hide the rim, since that lies outside the
    // circle.
    painter.restore();

    // Grown by half the pen's width, so the stroke runs from the edge of the circle to 1 outside
    // it and does not cover the floor.
    const QRectF rim = circle.adjusted(-0.5, -0.5, 0.5, 0.5);
    QLinearGradient rimGradient(rim.topLeft(), rim.bottomLeft());
    // The rim fades in from nothing at the top to its full strength at the bottom, opposite the
    // shadow.
    rimGradient.setColorAt(0, white(0));
    rimGradient.setColorAt(1, white(dark ? 0.30 : 0.85));
    painter.setPen(strokePen(rimGradient, 1));
    painter.drawEllipse(rim);
    painter.restore();
}

void DimpleWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_rimOnly, widgetAppearance(*this));
}
