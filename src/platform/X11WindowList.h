#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class X11Display;

// The managed windows as the window manager lists them, for choosing what to
// capture.
namespace X11WindowList {

struct Window {
    quint32 client = 0;
    // The outermost frame around the client (itself when not reparented), in
    // root-window pixels, border included.
    quint32 frame = 0;
    QRect frameRect;
    bool normalType = true; // _NET_WM_WINDOW_TYPE_NORMAL or no type at all
    bool onScreen = true; // mapped, not hidden, not minimised
    std::optional<qint64> pid;
    std::optional<QString> applicationName; // the class part of WM_CLASS
    std::optional<QString> applicationInstance; // the instance part of WM_CLASS
    std::optional<QString> title;
};

// Front to back, from _NET_CLIENT_LIST_STACKING; empty when the window
// manager keeps no such list.
QList<Window> read(X11Display& display);

} // namespace X11WindowList
