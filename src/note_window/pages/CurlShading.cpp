/*
 * Computes a curl's colours and gradient lines from the page size and the fold position c, without
 * touching a painter. The fold is the line x + y = c, which crosses the 45-degree diagonal at
 * (c/2, c/2), where both fold gradients start.
 */
#include "note_window/pages/CurlShading.h"

#include <algorithm>

namespace {

// A page narrower or lower than 1 pt divides by 1.
QPointF unitPoint(double x, double y, QSizeF size)
{
    return { x / std::max(size.width(), 1.0), y / std::max(size.height(), 1.0) };
}

} // namespace

QColor blackAt(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

QColor whiteAt(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

FlapShading flapShading(QSizeF size, double c)
{
    const double lift = size.width() + size.height() - c;
    const double m = c / 2;
    FlapShading shading;
    shading.shadowColor = blackAt(0.3);
    shading.shadowBlur = 5;
    shading.shadowOffset = { -2, -2 };
    shading.gradient.start = unitPoint(m, m, size);
    // Runs back into the page: at 300 by 300 with c = 500, from 250 to 200 on both axes.
    shading.gradient.end = unitPoint(m - lift / 2, m - lift / 2, size);
    shading.gradient.stops
        = { { 0.0, blackAt(0.16) }, { 0.35, whiteAt(0.55) }, { 1.0, whiteAt(0.12) } };
    return shading;
}

UnitGradient cornerShadowGradient(QSizeF size, double c, double lift)
{
    UnitGradient gradient;
    gradient.start = unitPoint(c / 2, c / 2, size);
    // Runs the other way, toward the corner: the same page gives 250 to 300, which is unit point
    // (1, 1).
    gradient.end = unitPoint(c / 2 + lift / 2, c / 2 + lift / 2, size);
    gradient.stops = { { 0.0, blackAt(0.32) }, { 1.0, blackAt(0) } };
    return gradient;
}

UnitGradient paperSheen()
{
    return { { 0, 0 }, { 0.55, 0.45 }, { { 0.0, whiteAt(0.42) }, { 1.0, whiteAt(0) } } };
}
