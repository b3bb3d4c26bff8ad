#pragma once

#include "app/ScreenGeometry.h"

#include <QList>
#include <QRect>

// The desktop's screens as they are now, in Qt's order and top-left
// coordinates; `primary` indexes the primary screen, or is -1.
struct CurrentScreens {
    QList<QRect> frames;
    QList<QRect> visibleFrames;
    int primary = -1;
};
CurrentScreens currentScreens();

// The same screens as the note shell reasons about them.
ScreenGeometry currentScreenGeometry();
