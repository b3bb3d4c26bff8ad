#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

// The area picker's arithmetic, in a view's top-left coordinates.
namespace SelectionGeometry {

inline constexpr int kMinimumSide = 8;
inline constexpr double kDimAlpha = 0.28;

// The smallest whole-number rectangle holding the drag from `a` to `b`.
QRect integralSelection(QPointF a, QPointF b);
bool isLargeEnough(const QRect& selection);
// Where the pointer at `point` takes a drag in a view of `viewSize`. The
// pointer stops on a screen's last column and row, so there it stands for
// the edge beyond them: a drag past the corner keeps them.
QPointF reach(QPointF point, const QSizeF& viewSize);
// "320 × 200".
QString sizeLabel(const QRect& selection);
// Top-left corner of the size badge of height `badgeHeight`: just below the
// selection, never closer than 4 to the bottom of a view `viewHeight` high.
QPointF sizeBadgeOrigin(const QRect& selection, double badgeHeight, double viewHeight);
// Top-left corner of the hint badge, centred on the view.
QPointF hintBadgeOrigin(const QSizeF& badgeSize, const QSizeF& viewSize);

} // namespace SelectionGeometry
