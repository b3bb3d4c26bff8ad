#include "platform/X11Display.h"

#include <cstring>

X11Display::X11Display()
{
    xcb_connection_t* connection = xcb_connect(nullptr, &m_screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < m_screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_screen = it.data;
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
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, current), nullptr));
        if (!tree) return XCB_WINDOW_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return current;
        current = tree->parent;
    }
    return current;
}
