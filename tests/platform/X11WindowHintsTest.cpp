// The floating hints and the one-round-trip look at a window the window
// manager took or let go, on a real X server with openbox.
#include "platform/X11WindowHints.h"

#include "platform/X11Connection.h"
#include "support/WindowManagerReady.h"

#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

class X11WindowHintsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running, so the tests below can use the X
        // connection without checking for it.
        if (!X11WindowHints::isAvailable()) GTEST_SKIP() << "needs an X server";
    }

    // Replaces the window's whole _NET_WM_STATE with the named atoms, in the order given. The
    // window needs its native handle by now, and an empty list would write an empty property.
    static void writeState(QWindow& window, const QByteArrayList& names)
    {
        xcb_connection_t* c = X11Connection::qtConnection();
        std::vector<xcb_atom_t> atoms;
        for (const QByteArray& name : names)
            atoms.push_back(X11Connection::atom(c, name));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
            X11Connection::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
            static_cast<uint32_t>(atoms.size()), atoms.data());
    }
};

TEST_F(X11WindowHintsTest, BeforeTheMapHintsJoinWhatTheWindowCarries)
{
    // The comparison below is between ordered lists, so these names must stay in the order in
    // which the hints are appended.
    const QByteArrayList ours
        = { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" };
    // States already on the window: none, one that no standard defines, and that one together with
    // a standard one. Each must survive in front of ours.
    const struct {
        QByteArrayList before;
    } cases[] = { { {} }, { { "_SKYLATCH_TEST_STATE" } },
        { { "_SKYLATCH_TEST_STATE", "_NET_WM_STATE_MODAL" } } };
    for (const auto& c : cases) {
        QWindow window;
        // Creates the native window without mapping it, which gives the properties a window to
        // live on before the window manager takes it.
        window.create();
        if (!c.before.isEmpty()) writeState(window, c.before);
        X11WindowHints::setFloatingHintsBeforeMap(window);
        EXPECT_EQ(X11WindowHints::netWmState(window), c.before + ours) << c.before.join(' ').data();
        EXPECT_EQ(X11WindowHints::netWmDesktop(window), X11WindowHints::kAllDesktops);
    }
}

TEST_F(X11WindowHintsTest, KeepAboveAndLocateFollowsTheWindowManager)
{
    ASSERT_TRUE(waitForWindowManager());
    const QPoint asked(300, 200);
    QWindow window;
    window.setGeometry(QRect(asked, QSize(160, 120)));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11WindowHints::isManaged(window); }, 10000));
    // Being managed does not yet mean being in place, so the position is waited for separately.
    // The calls below compare against it without waiting.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return X11WindowHints::positionOnScreen(window) == asked; }, 10000))
        << "at " << X11WindowHints::positionOnScreen(window).value_or(QPoint(-1, -1)).x();

    const auto hasAbove
        = [&] { return X11WindowHints::netWmState(window).contains("_NET_WM_STATE_ABOVE"); };
    // The last step raises the window again after a lowering, so both directions of the change are
    // seen on a managed window.
    for (const bool above : { true, false, true }) {
        const X11WindowHints::Management managed
            = X11WindowHints::setKeepAboveAndLocate(window, above);
        EXPECT_TRUE(managed.managed);
        EXPECT_EQ(managed.position, std::optional<QPoint>(asked));
        // The position came back with the call itself, but the state is the window manager's to
        // update, so it is polled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasAbove() == above; }, 5000)) << above;
    }

    // Let go: no position is asked for, and the level goes in as a property
    // read at the next map.
    window.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !X11WindowHints::isManaged(window); }, 10000));
    // The loop above left the level on, so false comes first and has something to clear.
    for (const bool above : { false, true }) {
        const X11WindowHints::Management withdrawn
            = X11WindowHints::setKeepAboveAndLocate(window, above);
        EXPECT_FALSE(withdrawn.managed);
        EXPECT_FALSE(withdrawn.position);
        // No wait is needed here: with no window manager in between, the property must already
        // hold the new level when the call returns.
        EXPECT_EQ(hasAbove(), above);
    }
}

// Qt asks for resizing with every decorated window; the hints written over
// its own are the ones the window manager finds at the map, and stay.
TEST_F(X11WindowHintsTest, MotifHintsReplaceQtsAndOutlastTheMap)
{
    using Motif = X11WindowHints::MotifHints;
    ASSERT_TRUE(waitForWindowManager());
    QWindow window;
    window.setFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    window.setGeometry(QRect(200, 200, 160, 120));
    window.create();
    const std::optional<Motif> qts = X11WindowHints::motifHints(window);
    ASSERT_TRUE(qts);
    // Qt must have allowed resizing to begin with, or its absence at the end would prove nothing
    // about our hints.
    EXPECT_TRUE(qts->functions & Motif::kResize);

    // Move and close without kResize: the missing bit is what the last check looks for.
    const Motif ours { Motif::kMove | Motif::kClose,
        Motif::kBorder | Motif::kTitle | Motif::kMenu };
    X11WindowHints::setMotifHints(window, ours);
    EXPECT_EQ(X11WindowHints::motifHints(window), ours);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11WindowHints::isManaged(window); }, 10000));
    EXPECT_EQ(X11WindowHints::motifHints(window), ours);
    // What the window manager made of them.
    const auto allowed = [&] { return X11WindowHints::allowedActions(window); };
    // Waiting for the close action shows that the list of allowed actions has been filled in.
    // Without it, the check for a missing resize action could pass on a list that is still empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return allowed().contains("_NET_WM_ACTION_CLOSE"); }, 5000))
        << allowed().join(' ').data();
    EXPECT_FALSE(allowed().contains("_NET_WM_ACTION_RESIZE")) << allowed().join(' ').data();
}

} // namespace
