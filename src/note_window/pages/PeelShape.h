#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// A page (0, 0)-(w, h), y downward, cut by the 45° fold line x + y = c. The
// bottom-right corner is the one that curls: c = w + h lies flat, c = 0 is
// lifted entirely. Every curl of a note is drawn from these three polygons.
struct PeelShape {
    enum class Kind { Flat = 0, Lifted = 1, Flap = 2 };

    Kind kind = Kind::Flat;
    double c = 0.0;

    // The rectangle's origin is ignored; the path is built from (0, 0).
    QPainterPath path(const QRectF& rect) const { return makePath(kind, rect.size(), c); }

    static QPainterPath makePath(Kind kind, QSizeF size, double c);
    static QList<QPointF> polygon(Kind kind, QSizeF size, double c);

    // The part of the page still lying flat (x + y <= c).
    static QList<QPointF> flatPolygon(QSizeF size, double c);
    // The corner region lifted off the page (x + y >= c).
    static QList<QPointF> liftedPolygon(QSizeF size, double c);
    // The lifted region mirrored across the fold, cut to the page.
    static QList<QPointF> flapPolygon(QSizeF size, double c);

    friend bool operator==(const PeelShape&, const PeelShape&) = default;
};

// The lower-right half of a rectangle, right angle at its bottom-right corner:
// the hit shape of the curled corner.
struct CornerTriangle {
    static QPainterPath path(const QRectF& rect);
    static bool contains(const QRectF& rect, QPointF point);
};
