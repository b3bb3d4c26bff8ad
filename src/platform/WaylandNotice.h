#pragma once

#include <QCoreApplication>
#include <QString>

// What works differently in a Wayland session, said once on standard error
// when the program starts there.
class WaylandNotice {
    Q_DECLARE_TR_FUNCTIONS(WaylandNotice)
public:
    struct Facts {
        // Qt runs on its Wayland plugin (no XWayland), not on xcb.
        bool waylandPlugin = false;
        // The GlobalShortcuts portal took the hot keys.
        bool portalHotKeys = false;
    };

    // The lines to print, each ending in a newline.
    static QString text(const Facts& facts);
};
