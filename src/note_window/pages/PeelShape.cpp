/*
 * Cuts a page rectangle along its fold by half-plane clipping and turns the pieces into painter
 * paths. The flat and lifted parts are one clip each with opposite signs; the flap reflects the
 * lifted part and clips it again to the page's four sides. The path builder picks a polygon by
 * kind and closes it. The corner triangle uses none of this: its path and hit test cover the same
 * half of a rectangle.
 */
#include "note_window/pages/PeelShape.h"

namespace {

QList<QPointF> pageRectangle(QSizeF size)
{
    return { { 0, 0 }, { size.width(), 0 }, { size.width(), size.height() }, { 0, size.height() } };
}

// One Sutherland-Hodgman pass: keeps the points whose signed distance is
// <= 0. A vertex on the boundary is kept once and adds no crossing.
template <typename Distance> QList<QPointF> clip(const QList<QPointF>& polygon, Distance distance)
{
    QList<QPointF> result;
    const qsizetype count = polygon.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF p = polygon[i];
        const QPointF q = polygon[(i + 1) % count];
        const double sp = distance(p);
        const double sq = distance(q);
        if (sp <= 0) result.append(p);
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
            // The signs differ here, so the divisor is never zero: distances -10 and 30 give t =
            // 0.25, a quarter of the way from p to q.
            const double t = sp / (sp - sq);
            result.append(p + t * (q - p));
        }
    }
    return result;
}

} // namespace

QList<QPointF> PeelShape::flatPolygon(QSizeF size, double c)
{
    return clip(pageRectangle(size), [c](QPointF p) { return p.x() + p.y() - c; });
}

QList<QPointF> PeelShape::liftedPolygon(QSizeF size, double c)
{
    return clip(pageRectangle(size), [c](QPointF p) { return c - (p.x() + p.y()); });
}

QList<QPointF> PeelShape::flapPolygon(QSizeF size, double c)
{
    QList<QPointF> flap = liftedPolygon(size, c);
    // On a 100 by 100 page with c = 150 the corner (100, 100) lands on (50, 50), while (100, 50),
    // on the fold, stays put.
    for (QPointF& p : flap)
        p = QPointF(c - p.y(), c - p.x());
    const double w = size.width();
    const double h = size.height();
    flap = clip(flap, [](QPointF p) { return -p.x(); });
    flap = clip(flap, [](QPointF p) { return -p.y(); });
    flap = clip(flap, [w](QPointF p) { return p.x() - w; });
    flap = clip(flap, [h](QPointF p) { return p.y() - h; });
    return flap;
}

QList<QPointF> PeelShape::polygon(Kind kind, QSizeF size, double c)
{
    switch (kind) {
    case Kind::Flat: return flatPolygon(size, c);
    case Kind::Lifted: return liftedPolygon(size, c);
    case Kind::Flap: return flapPolygon(size, c);
    }
    return {};
}

QPainterPath PeelShape::makePath(Kind kind, QSizeF size, double c)
{
    const QList<QPointF> points = polygon(kind, size, c);
    QPainterPath path;
    // A negative c leaves no flat part, and first() needs a point.
    if (points.isEmpty()) return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

QPainterPath CornerTriangle::path(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(rect.right(), rect.top());
    path.lineTo(rect.right(), rect.bottom());
    path.lineTo(rect.left(), rect.bottom());
    path.closeSubpath();
    return path;
}

bool CornerTriangle::contains(const QRectF& rect, QPointF point)
{
    if (!rect.contains(point)) return false;
    // Below the diagonal from the top-right to the bottom-left corner.
    const double u = (point.x() - rect.left()) / qMax(rect.width(), 1e-9);
    const double v = (point.y() - rect.top()) / qMax(rect.height(), 1e-9);
    // In a 20 by 20 rectangle at the origin, (15, 10) gives 1.25 and hits; (5, 10) gives 0.75 and
    // misses.
    return u + v >= 1.0;
}
