#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

// Saved and computed frames are in global points with the origin at the lower
// left of the primary screen (y up); Qt places windows from the top left.
// Every window converts here and nowhere else.
QRectF qtRectFromFrame(const QRectF& frame, double primaryScreenBottom);
QRectF frameFromQtRect(const QRectF& rect, double primaryScreenBottom);

// The bottom edge of the primary screen in Qt's coordinates, the line the
// flip turns on.
double primaryScreenBottom();

// True when every point of `rect` lies on one of `screens` (any one set of
// coordinates): a window across the seam of two screens is still whole.
bool liesOnScreens(const QRectF& rect, const QList<QRectF>& screens);
