/*
 * Tests SystemTrayWatcher from two sides. A separate X client takes the tray selection and
 * announces it through the server, which shows that real announcements arrive. Events built by
 * hand and passed straight to nativeEventFilter() then show which fields of the message decide.
 * Both tests need Qt to be running on an X server.
 */
#include "platform/SystemTrayWatcher.h"

#include "platform/X11Connection.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

// A client of its own that takes a manager selection and announces it as a
// tray does.
class StandInManager {
public:
    StandInManager() : m_c(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_c);
        // The window is input-only and never mapped; it exists just to own the selection.
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    // Disconnecting makes the server destroy the window and clear its selection, which is how a
    // tray ends between rounds.
    ~StandInManager() { xcb_disconnect(m_c); }

    void announce(const QByteArray& selectionPrefix)
    {
        const xcb_atom_t selection = X11Connection::internAtom(
            m_c, selectionPrefix + QByteArray::number(X11Connection::defaultScreenNumber()), false);
        // Ownership is requested before the message is sent. The server handles one connection's
        // requests in order, so whoever hears the announcement can already find the owner.
        xcb_set_selection_owner(m_c, m_window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_root;
        message.type = X11Connection::internAtom(m_c, "MANAGER", false);
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = selection;
        message.data.data32[2] = m_window;
        // The event goes to the clients that selected structure events on the root window.
        xcb_send_event(m_c, 0, message.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message));
        // xcb buffers requests, and the test then waits on Qt's own connection, which would not
        // send these.
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
};

} // namespace

TEST(SystemTrayWatcher, ToldForEachTrayThatAnnouncesItself)
{
    ASSERT_NE(X11Connection::qtConnection(), nullptr);
    SystemTrayWatcher watcher;
    ASSERT_TRUE(watcher.isWatching());
    QSignalSpy announced(&watcher, &SystemTrayWatcher::trayAnnounced);
    // A tray that starts, ends and starts again.
    for (int round = 1; round <= 2; ++round) {
        StandInManager tray;
        tray.announce("_NET_SYSTEM_TRAY_S");
        // The spy counts across both rounds, so the second passes only when a new announcement
        // brings the total to 2.
        ASSERT_TRUE(QTest::qWaitFor([&] { return announced.size() >= round; }))
            << "round " << round;
    }
}

// Only a tray's announcement to the root window counts, not another
// manager's, nor one sent elsewhere or of another kind.
TEST(SystemTrayWatcher, TellsOnlyATraysManagerAnnouncement)
{
    xcb_connection_t* c = X11Connection::qtConnection();
    ASSERT_NE(c, nullptr);
    const QByteArray screen = QByteArray::number(X11Connection::defaultScreenNumber());
    const xcb_window_t root = X11Connection::rootWindow(c, X11Connection::defaultScreenNumber());
    const xcb_atom_t manager = X11Connection::atom(c, "MANAGER");
    const xcb_atom_t tray = X11Connection::atom(c, "_NET_SYSTEM_TRAY_S" + screen);
    const xcb_atom_t windowManager = X11Connection::atom(c, "WM_S" + screen);
    struct Case {
        const char* name;
        xcb_window_t window;
        xcb_atom_t type;
        uint8_t format;
        xcb_atom_t selection;
        bool told;
    };
    // Each refused case differs from the first in a single field, so a failure points to the check
    // concerned.
    const Case cases[] = {
        { "a tray", root, manager, 32, tray, true },
        { "a window manager", root, manager, 32, windowManager, false },
        { "to another window", root + 1, manager, 32, tray, false },
        { "another message", root, windowManager, 32, tray, false },
        { "not in 32-bit items", root, manager, 8, tray, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SystemTrayWatcher watcher;
        QSignalSpy announced(&watcher, &SystemTrayWatcher::trayAnnounced);
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.window = k.window;
        message.type = k.type;
        message.format = k.format;
        message.data.data32[1] = k.selection;
        // False is expected even for the tray's message, since true would stop Qt from handling
        // the event further.
        EXPECT_FALSE(watcher.nativeEventFilter("xcb_generic_event_t", &message, nullptr));
        // Lets a queued signal arrive before the count is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(announced.size(), k.told ? 1 : 0);
    }
}
