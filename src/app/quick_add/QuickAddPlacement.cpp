/*
 * Computes the panel's opening rectangle from paired lists of full and visible screen frames, with
 * a fixed area when neither pointer nor primary index picks a screen.
 */
#include "app/quick_add/QuickAddPlacement.h"

#include <cmath>

namespace QuickAddPlacement {

QRect frame(const QList<QRect>& screenFrames, const QList<QRect>& visibleFrames, int primary,
    QPoint pointer, QSize size)
{
    QRect visible(0, 0, 1440, 900);
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < screenFrames.size() && i < visibleFrames.size(); ++i) {
        if (screenFrames[i].contains(pointer)) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0 && primary >= 0 && primary < visibleFrames.size()) chosen = primary;
    if (chosen >= 0) visible = visibleFrames[chosen];
    // In the fixed area a panel 520 wide gets x = 720 - 260 = 460 and y = 0.26 * 900 = 234.
    const int x = int(std::lround(visible.x() + visible.width() / 2.0 - size.width() / 2.0));
    const int y = int(std::lround(visible.y() + kDownFraction * visible.height()));
    return QRect(QPoint(x, y), size);
}

} // namespace QuickAddPlacement
