/*
 * Reads the window manager's stacking list from the root window and turns it into Window records,
 * topmost first. read resolves the atoms once, then hands each client to describe, which finds its
 * frame, measures it and collects the client's properties. Each property costs a blocking round
 * trip. A window that cannot be measured stays in the list with onScreen false, so check that flag
 * before using frameRect.
 */
#include "platform/X11WindowList.h"

#include "platform/X11Display.h"

namespace X11WindowList {

namespace {

// read fills this by position. Every member has the same type, so a changed order here still
// compiles but mixes up the atoms.
struct Atoms {
    xcb_atom_t stacking, type, typeNormal, state, stateHidden, pid, wmState, netName, utf8;
};

// Sends one request and waits for its answer. longs counts 32-bit units, so 64 allows 256 bytes.
// The null error pointer drops the error, and a window that has gone gives a null reply. A
// property of another type comes back with no value bytes, which is why the length matters as well
// as the format.
XcbReply<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
    xcb_atom_t name, xcb_atom_t type, uint32_t longs)
{
    return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, longs), nullptr));
}

QList<xcb_atom_t> atomList(const xcb_get_property_reply_t* reply)
{
    QList<xcb_atom_t> atoms;
    // A property that is not set has format 0 and ends here too.
    if (!reply || reply->format != 32) return atoms;
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i)
        atoms.append(values[i]);
    return atoms;
}

std::optional<QString> text(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8) return std::nullopt;
    const int length = xcb_get_property_value_length(reply);
    if (length <= 0) return std::nullopt;
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)), length);
}

Window describe(X11Display& display, const Atoms& atoms, xcb_window_t client)
{
    xcb_connection_t* connection = display.connection();
    Window window;
    window.client = client;
    window.frame = display.frameOf(client);
    if (window.frame == XCB_WINDOW_NONE) {
        window.onScreen = false;
        return window;
    }
    // Both requests go out before either reply is awaited, so the pair costs one round trip.
    const auto geometryCookie = xcb_get_geometry(connection, window.frame);
    const auto attributesCookie = xcb_get_window_attributes(connection, window.frame);
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    // The window can be destroyed between the listing and these requests.
    if (!geometry || !attributes) {
        window.onScreen = false;
        return window;
    }
    // X11 sizes leave the border out, while x and y are its outer corner: a width of 100 with a
    // border of 2 becomes 104.
    const int border = geometry->border_width;
    window.frameRect = QRect(
        geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    window.onScreen = attributes->map_state == XCB_MAP_STATE_VIEWABLE;

    const QList<xcb_atom_t> types
        = atomList(property(connection, client, atoms.type, XCB_ATOM_ATOM, 32).get());
    // The property lists types in order of preference, so only the first one counts.
    window.normalType = types.isEmpty() || types.first() == atoms.typeNormal;
    // From here on onScreen is only ever cleared: a viewable frame may still belong to a hidden or
    // iconic client.
    if (atomList(property(connection, client, atoms.state, XCB_ATOM_ATOM, 32).get())
            .contains(atoms.stateHidden))
        window.onScreen = false;
    const auto wmState = property(connection, client, atoms.wmState, atoms.wmState, 2);
    if (wmState && wmState->format == 32 && xcb_get_property_value_length(wmState.get()) >= 4) {
        constexpr uint32_t kIconicState = 3;
        if (*static_cast<const uint32_t*>(xcb_get_property_value(wmState.get())) == kIconicState)
            window.onScreen = false;
    }
    const auto pid = property(connection, client, atoms.pid, XCB_ATOM_CARDINAL, 1);
    if (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) >= 4)
        window.pid = *static_cast<const uint32_t*>(xcb_get_property_value(pid.get()));
    // WM_CLASS is "instance\0class\0".
    if (auto wmClass
        = text(property(connection, client, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 64).get())) {
        // A lone part serves as both instance and name.
        const QStringList parts = wmClass->split(QChar(0), Qt::SkipEmptyParts);
        if (!parts.isEmpty()) window.applicationInstance = parts.first();
        if (parts.size() >= 2)
            window.applicationName = parts.at(1);
        else if (!parts.isEmpty())
            window.applicationName = parts.first();
    }
    window.title = text(property(connection, client, atoms.netName, atoms.utf8, 256).get());
    if (!window.title)
        window.title
            = text(property(connection, client, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 256).get());
    return window;
}

} // namespace

QList<Window> read(X11Display& display)
{
    QList<Window> windows;
    if (!display.isOpen()) return windows;
    const Atoms atoms { display.atom("_NET_CLIENT_LIST_STACKING"),
        display.atom("_NET_WM_WINDOW_TYPE"), display.atom("_NET_WM_WINDOW_TYPE_NORMAL"),
        display.atom("_NET_WM_STATE"), display.atom("_NET_WM_STATE_HIDDEN"),
        display.atom("_NET_WM_PID"), display.atom("WM_STATE"), display.atom("_NET_WM_NAME"),
        display.atom("UTF8_STRING") };
    const auto list
        = property(display.connection(), display.root(), atoms.stacking, XCB_ATOM_WINDOW, 4096);
    if (!list || list->format != 32) return windows;
    const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    // The property runs bottom to top.
    for (int i = count - 1; i >= 0; --i)
        windows.append(describe(display, atoms, clients[i]));
    return windows;
}

} // namespace X11WindowList
