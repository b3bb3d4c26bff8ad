/*
 * Checks that CompositorWatcher notices a compositor coming and going. A second X client takes and
 * gives up the selection while the test runs the Qt event loop, through which the changes reach
 * the watcher. The X server must have no compositor of its own.
 */
#include "platform/CompositorWatcher.h"

#include "platform/X11Connection.h"

#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

// A stand-in compositor: a client of its own that takes and drops the
// compositor selection, as a compositing manager does when it starts and
// ends.
namespace {

class StandInCompositor {
public:
    StandInCompositor() : m_c(xcb_connect(nullptr, nullptr)) { }
    ~StandInCompositor() { xcb_disconnect(m_c); }

    void start()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        // The window is never shown; it only serves as the owner of the selection.
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_c, m_window, selection(), XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    void stop()
    {
        // The X server clears a selection when its owner window is destroyed, so nothing else has
        // to be released. The flush sends the request, which xcb would otherwise keep in its
        // buffer.
        xcb_destroy_window(m_c, m_window);
        xcb_flush(m_c);
    }

private:
    xcb_atom_t selection()
    {
        // There is one such selection per screen: screen 0 gives _NET_WM_CM_S0.
        const QByteArray name
            = "_NET_WM_CM_S" + QByteArray::number(X11Connection::defaultScreenNumber());
        return X11Connection::internAtom(m_c, name, false);
    }

    xcb_connection_t* m_c;
    xcb_window_t m_window = 0;
};

} // namespace

TEST(CompositorWatcher, FollowsTheCompositorSelectionWithoutBeingAsked)
{
    ASSERT_NE(X11Connection::qtConnection(), nullptr);
    CompositorWatcher watcher;
    ASSERT_FALSE(watcher.isCompositing()) << "the test's X server runs no compositor";
    QSignalSpy changes(&watcher, &CompositorWatcher::compositingChanged);

    // Twice: the watch goes on after the first owner leaves.
    for (int round = 0; round < 2; ++round) {
        StandInCompositor compositor;
        compositor.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isCompositing(); })) << "round " << round;
        EXPECT_TRUE(CompositorWatcher::compositorRunning());
        compositor.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.isCompositing(); })) << "round " << round;
    }
    // Two rounds with one start and one stop each give four signals; more would mean a signal
    // without a change.
    ASSERT_EQ(changes.size(), 4);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
}
