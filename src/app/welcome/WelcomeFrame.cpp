/*
 * Fits the window and centres it below the title bar: in 1000 available pixels, a 28 bar and 600
 * height give y 214.
 */
#include "app/welcome/WelcomeFrame.h"

#include <algorithm>

QRect welcomeFrame(QSize wanted, const QRect& available, int titleBar)
{
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height() - titleBar);
    const int x = available.x() + (available.width() - width) / 2;
    const int y = available.y() + titleBar + (available.height() - titleBar - height) / 2;
    return { x, y, width, height };
}
