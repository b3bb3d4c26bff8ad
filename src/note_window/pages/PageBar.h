#pragma once

#include <QCoreApplication>

#include <QString>

// What the page bar beside the curled corner shows for a note's pages: a
// plain value the widget lays out, so every case is checked without a window.
struct PageBar {
    enum class NextIcon { Plus, ChevronRight };

    bool visible = false;
    bool showsDelete = false;
    bool showsPrevious = false;
    bool previousEnabled = false;
    double previousOpacity = 1.0;
    QString counter;
    NextIcon nextIcon = NextIcon::Plus;
    QString nextToolTip;
    // Opacity of the primary label colour the row (and the counter) takes.
    double rowOpacity = 0.5;

    static PageBar make(int pageIndex, int pageCount, bool pointerInside, bool turnRunning);

    static QString deleteToolTip()
    {
        return QCoreApplication::translate("PageBar", "Delete this page");
    }
    static QString previousToolTip()
    {
        return QCoreApplication::translate("PageBar", "Previous page");
    }

    friend bool operator==(const PageBar&, const PageBar&) = default;
};
