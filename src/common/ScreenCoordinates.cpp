/*
 * Flips rectangles between y-up and y-down coordinates about the bottom edge of the primary
 * screen, and tests whether a set of screens covers a rectangle.
 */
#include "common/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

QRectF qtRectFromFrame(const QRectF& frame, double primaryScreenBottom)
{
    // With the bottom at 900, a frame at y 100 with height 200 gets its top at 900 - 100 - 200 =
    // 600.
    return QRectF(
        frame.x(), primaryScreenBottom - frame.y() - frame.height(), frame.width(), frame.height());
}

QRectF frameFromQtRect(const QRectF& rect, double primaryScreenBottom)
{
    // The flip is its own inverse.
    return qtRectFromFrame(rect, primaryScreenBottom);
}

double primaryScreenBottom()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a 1440 x 900 display stands in.
    if (!screen) return 900;
    const QRect g = screen->geometry();
    // QRect::bottom() would give one less than this sum.
    return g.y() + g.height();
}

bool liesOnScreens(const QRectF& rect, const QList<QRectF>& screens)
{
    // Whatever is left after cutting away each screen lies on none of them; an empty rectangle
    // leaves nothing and passes.
    QRegion rest(rect.toAlignedRect());
    for (const QRectF& screen : screens)
        rest -= QRegion(screen.toAlignedRect());
    return rest.isEmpty();
}
