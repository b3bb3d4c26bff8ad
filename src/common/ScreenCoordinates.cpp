#include "common/ScreenCoordinates.h"

QRectF qtRectFromFrame(const QRectF& frame, double primaryScreenBottom)
{
    return QRectF(
        frame.x(), primaryScreenBottom - frame.y() - frame.height(), frame.width(), frame.height());
}

QRectF frameFromQtRect(const QRectF& rect, double primaryScreenBottom)
{
    // The flip is its own inverse.
    return qtRectFromFrame(rect, primaryScreenBottom);
}
