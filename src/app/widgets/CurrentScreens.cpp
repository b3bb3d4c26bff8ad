/*
 * Takes a fresh snapshot of Qt's screens on each call and wraps it for the shell; both lists are
 * filled in the same pass, so one index, `primary` included, fits both.
 */
#include "app/widgets/CurrentScreens.h"

#include <QGuiApplication>
#include <QScreen>

CurrentScreens currentScreens()
{
    CurrentScreens result;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        result.frames.append(screens[i]->geometry());
        result.visibleFrames.append(screens[i]->availableGeometry());
        if (screens[i] == QGuiApplication::primaryScreen()) result.primary = int(i);
    }
    return result;
}

ScreenGeometry currentScreenGeometry()
{
    const CurrentScreens screens = currentScreens();
    return ScreenGeometry(screens.frames, screens.visibleFrames, screens.primary);
}
