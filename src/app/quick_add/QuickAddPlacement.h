#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the Quick Add panel opens, in Qt's top-left screen coordinates:
// centred across the visible frame of the screen under the pointer (else
// the primary screen), its top edge 26 % of that frame's height below the
// frame's top.
namespace QuickAddPlacement {

inline constexpr double kDownFraction = 0.26;

// `primary` indexes the primary screen in the lists, or -1. Without screens
// the visible frame is (0, 0, 1440, 900).
QRect frame(const QList<QRect>& screenFrames, const QList<QRect>& visibleFrames, int primary,
    QPoint pointer, QSize size);

} // namespace QuickAddPlacement
