#pragma once

#include "platform/X11Display.h"

#include <QTest>

// Waits until a window manager owns the display (_NET_SUPPORTING_WM_CHECK
// names a window): the window list and placement come from it, and on a
// loaded machine it may still be starting when a test begins.
inline bool waitForWindowManager(int timeoutMs = 20000)
{
    return QTest::qWaitFor(
        [] {
            X11Display display;
            const xcb_atom_t check = display.atom("_NET_SUPPORTING_WM_CHECK");
            XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(display.connection(),
                xcb_get_property(
                    display.connection(), 0, display.root(), check, XCB_ATOM_WINDOW, 0, 1),
                nullptr));
            return reply && xcb_get_property_value_length(reply.get()) == 4;
        },
        timeoutMs);
}
