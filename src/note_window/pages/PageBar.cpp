/*
 * Derives the whole state of the page bar from the page position, the pointer and a running turn,
 * keeping nothing between calls.
 */
#include "note_window/pages/PageBar.h"

#include <QCoreApplication>

PageBar PageBar::make(int pageIndex, int pageCount, bool pointerInside, bool turnRunning)
{
    PageBar bar;
    bar.visible = !turnRunning && (pageCount > 1 || pointerInside);
    const bool several = pageCount >= 2;
    bar.showsDelete = several && pointerInside;
    bar.showsPrevious = several;
    bar.previousEnabled = pageIndex > 0;
    bar.previousOpacity = bar.previousEnabled ? 1.0 : 0.35;
    // Index 0 of 3 reads "1 / 3"; the wider type keeps the addition from overflowing.
    bar.counter = QString::number(qint64(pageIndex) + 1) + u" / " + QString::number(pageCount);
    // An index past the end, or a count of 0, also counts as last.
    const bool onLast = pageIndex >= pageCount - 1;
    bar.nextIcon = onLast ? NextIcon::Plus : NextIcon::ChevronRight;
    bar.nextToolTip = onLast ? QCoreApplication::translate("PageBar", "New page")
                             : QCoreApplication::translate("PageBar", "Next page");
    bar.rowOpacity = pointerInside ? 0.7 : 0.5;
    return bar;
}
