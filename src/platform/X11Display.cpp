/*
 * Holds one private xcb connection and answers questions over it, each time sending a request and
 * waiting for its reply. A missing reply becomes "none" or false. Only the destructor tests for a
 * null connection, so check isOpen() before asking anything.
 */
#include "platform/X11Display.h"

#include "platform/X11Connection.h"

#include <cstring>

X11Display::X11Display()
{
    const X11Connection::OwnConnection own = X11Connection::connectTo({});
    m_connection = own.connection;
    m_screen = own.screen;
    m_screenNumber = own.screenNumber;
}

X11Display::~X11Display()
{
    if (m_connection) xcb_disconnect(m_connection);
}

xcb_atom_t X11Display::atom(const char* name)
{
    const auto cookie
        = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool X11Display::compositorRunning()
{
    // Screen 0 gives _NET_WM_CM_S0, screen 1 gives _NET_WM_CM_S1.
    const QByteArray name
        = QByteArrayLiteral("_NET_WM_CM_S").append(QByteArray::number(m_screenNumber));
    const xcb_atom_t selection = atom(name.constData());
    if (selection == XCB_ATOM_NONE) return false;
    XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

xcb_window_t X11Display::frameOf(xcb_window_t window)
{
    xcb_window_t current = window;
    // Window managers nest a client a few levels deep at most.
    for (int depth = 0; depth < 16; ++depth) {
        // With root > frame > client, the first pass steps from client to frame; the second sees
        // that the frame's parent is the root and returns the frame.
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, current), nullptr));
        if (!tree) return XCB_WINDOW_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return current;
        current = tree->parent;
    }
    return current;
}
