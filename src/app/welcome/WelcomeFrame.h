#pragma once

#include <QRect>
#include <QSize>

// Where the tour's window goes (Qt coordinates, without the window
// manager's frame): its own size where the screen's available area holds
// it, else as much of it as fits there below a title bar `titleBar` pixels
// high; centred, title bar and all.
QRect welcomeFrame(QSize wanted, const QRect& available, int titleBar);
