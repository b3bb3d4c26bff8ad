/*
 * Takes a fresh snapshot of Qt's screens; both lists share one order, so an index names the same
 * screen in each.
 */
#include "app/CurrentScreens.h"

#include <QGuiApplication>
#include <QScreen>

ScreenGeometry currentScreenGeometry()
{
    QList<QRect> frames;
    QList<QRect> visible;
    // Stays -1 when no listed screen is primary.
    int primary = -1;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        frames.append(screens[i]->geometry());
        visible.append(screens[i]->availableGeometry());
        if (screens[i] == QGuiApplication::primaryScreen()) primary = int(i);
    }
    return ScreenGeometry(frames, visible, primary);
}
