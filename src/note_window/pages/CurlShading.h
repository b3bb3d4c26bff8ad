#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

// The shading values of a curl, apart from any painter: where gradients start
// and end (unit points of the page, so they scale with it) and their stops.
struct GradientStop {
    double position = 0.0;
    QColor color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct UnitGradient {
    QPointF start;
    QPointF end;
    QList<GradientStop> stops;
    friend bool operator==(const UnitGradient&, const UnitGradient&) = default;
};

struct FlapShading {
    // Shadow the flap casts onto the page under it.
    QColor shadowColor;
    double shadowBlur = 0.0;
    QPointF shadowOffset;
    // Crease to tip, along the page's diagonal.
    UnitGradient gradient;
    friend bool operator==(const FlapShading&, const FlapShading&) = default;
};

// Black or white at an opacity.
QColor blackAt(double opacity);
QColor whiteAt(double opacity);

FlapShading flapShading(QSizeF size, double c);

// The flap's shadow on the next page under a curled corner, fading toward the
// corner; `lift` is how far the fold has moved in.
UnitGradient cornerShadowGradient(QSizeF size, double c, double lift);

// The light across a sheet of paper, from its top-left corner.
UnitGradient paperSheen();
