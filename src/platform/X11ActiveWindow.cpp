/*
 * Reads and requests the active window through _NET_ACTIVE_WINDOW on the default screen's root
 * window. current() waits for the server's reply, while activate() only sends a request and does
 * not learn whether it was followed.
 */
#include "platform/X11ActiveWindow.h"

#include "platform/X11Connection.h"

#include <cstdlib>
#include <memory>

std::optional<quint64> X11ActiveWindow::current() const
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    if (!connection) return std::nullopt;
    const xcb_window_t root
        = X11Connection::rootWindow(connection, X11Connection::defaultScreenNumber());
    const xcb_atom_t active = X11Connection::atom(connection, "_NET_ACTIVE_WINDOW");
    if (root == XCB_WINDOW_NONE || active == XCB_ATOM_NONE) return std::nullopt;
    // The length is counted in 32-bit units, so this asks for one window id.
    const auto cookie = xcb_get_property(connection, 0, root, active, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A property that is not set still gives a reply, with type None and no value, so these checks
    // must come before the value is read.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    const xcb_window_t window
        = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    if (window == XCB_WINDOW_NONE) return std::nullopt;
    return window;
}

void X11ActiveWindow::activate(quint64 window)
{
    xcb_connection_t* connection = X11Connection::qtConnection();
    if (!connection || window == XCB_WINDOW_NONE) return;
    const xcb_window_t root
        = X11Connection::rootWindow(connection, X11Connection::defaultScreenNumber());
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = X11Connection::atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // source: pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = XCB_WINDOW_NONE;
    // The window manager holds the redirect selection on the root window, so this mask is what
    // brings the message to it.
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}
