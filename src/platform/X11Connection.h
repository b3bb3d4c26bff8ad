#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <xcb/xcb.h>

// Qt's own connection to the X server, shared so our requests are ordered
// with Qt's; absent when the application does not run on X11.
namespace X11Connection {

xcb_connection_t* qtConnection();
// The screen number of $DISPLAY (":0.1" is screen 1).
int defaultScreenNumber();
// Screen `screenNumber` of the connection's display; none when it has no such
// screen.
xcb_screen_t* screen(xcb_connection_t* connection, int screenNumber);
xcb_window_t rootWindow(xcb_connection_t* connection, int screenNumber);

// A connection of our own to `display` ($DISPLAY when empty) with its screen;
// null (and the connection closed) when either cannot be had. The caller
// disconnects it.
struct OwnConnection {
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    int screenNumber = 0;
};
[[nodiscard]] OwnConnection connectTo(const QByteArray& display);

// Cached after the first look-up of each name.
xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists = false);
xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists);
QByteArray atomName(xcb_connection_t* connection, xcb_atom_t atom);

// Hands the server what Qt's connection still buffers whenever the event
// loop is about to wait: a change a timer made (a window's opacity) would
// otherwise wait for the next wake-up, which an idle program may not have
// for a long time. Does nothing off X11.
void flushBeforeEachWait();

// Adds `mask` to the events this client takes from `root`, keeping what Qt
// asked for.
void addRootEvents(xcb_connection_t* connection, xcb_window_t root, uint32_t mask);
// ICCCM: the new owner of a manager selection (WM_Sn, _NET_SYSTEM_TRAY_Sn)
// announces itself with a MANAGER message to the root window's structure
// listeners (timestamp, selection, owner window).
bool isManagerAnnouncement(
    const xcb_generic_event_t* event, xcb_window_t root, xcb_atom_t manager, xcb_atom_t selection);

} // namespace X11Connection
