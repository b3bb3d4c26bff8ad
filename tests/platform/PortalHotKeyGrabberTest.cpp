/*
 * Drives PortalHotKeyGrabber against a StandInPortal on the session bus, with FakeGrabber in place
 * of the X grab. Each test listens to routeChanged, creates HotKey objects and runs the event loop
 * until the portal's answer, or its absence, has settled the route. Requests, replies and signals
 * travel over D-Bus, so results are waited for rather than read straight after a call. The last
 * test uses a connection that never opened.
 */
#include "platform/PortalHotKeyGrabber.h"

#include "StandInPortal.h"
#include "app/HotKey.h"

#include <QDBusConnectionInterface>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Route = PortalHotKeyGrabber::Route;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The X grab the portal grabber falls back to.
class FakeGrabber final : public HotKeyGrabber {
public:
    bool grab(quint32 id, quint32, Qt::KeyboardModifiers) override
    {
        held.insert(id);
        return true;
    }
    void release(quint32 id) override { held.remove(id); }
    // Plays the key event: the signal goes out with the given id whether or not that id is held.
    void press(quint32 id) { Q_EMIT pressed(id); }
    QSet<quint32> held;
};

// Supplies the factory and keeps a plain pointer to what it made. made stays null until the
// factory is called, which is how the tests see whether a fallback took place. The grabber itself
// goes to the caller in a unique_ptr, so made is good only while that owner keeps it. The factory
// captures this, so a Fallback has to be declared before the PortalHotKeyGrabber that uses it.
struct Fallback {
    FakeGrabber* made = nullptr;
    PortalHotKeyGrabber::FallbackFactory factory()
    {
        return [this] {
            auto grabber = std::make_unique<FakeGrabber>();
            made = grabber.get();
            return grabber;
        };
    }
};

// Gives a key its portal id and description. A key with no entry, such as digit1 below, can be
// grabbed all the same.
const PortalHotKeyGrabber::Shortcuts kShortcuts {
    { KeySymbol::n, { QStringLiteral("new-note"), QStringLiteral("New Note") } },
};

TEST(PortalHotKeyGrabber, BindsTheKeysInOneRequestAndActivatedRunsTheAction)
{
    StandInPortal portal;
    ASSERT_TRUE(portal.start());
    Fallback fallback;
    PortalHotKeyGrabber grabber(QDBusConnection::sessionBus(), kShortcuts, fallback.factory());
    QList<Route> routes;
    QObject::connect(&grabber, &PortalHotKeyGrabber::routeChanged, &grabber,
        [&routes](Route route) { routes.append(route); });

    int newNotes = 0;
    int layouts = 0;
    // Both keys are created before the event loop runs again, so the grabber can gather them into
    // a single bind. Waiting between them could send the first one alone.
    HotKey newNote(grabber, KeySymbol::n, kCtrlAlt);
    HotKey layout(grabber, KeySymbol::digit1, kCtrlAlt);
    QObject::connect(&newNote, &HotKey::activated, [&newNotes] { ++newNotes; });
    QObject::connect(&layout, &HotKey::activated, [&layouts] { ++layouts; });
    EXPECT_TRUE(newNote.isRegistered()) << "asked for; the portal answers later";

    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.binds.size() == 1; }, 5000));
    EXPECT_EQ(grabber.route(), Route::Portal);
    EXPECT_EQ(routes, QList<Route> { Route::Portal });
    EXPECT_EQ(portal.createSessionCalls, 1);
    // This refers into portal.binds, so it is good only until the next bind is appended; the
    // checks on it come before the third key is made.
    const StandInPortal::Bind& bind = portal.binds.first();
    // In order: the session's object path, the list of ids with their properties, a string, and
    // the options map.
    EXPECT_EQ(bind.signature, QStringLiteral("oa(sa{sv})sa{sv}"));
    EXPECT_EQ(bind.session, portal.sessionPath);
    ASSERT_EQ(bind.shortcuts.size(), 2) << "both keys in one request, one dialog";
    const auto& first = bind.shortcuts.at(0);
    EXPECT_EQ(first.id, QStringLiteral("new-note"));
    EXPECT_EQ(first.properties.value(QStringLiteral("description")).toString(),
        QStringLiteral("New Note"));
    EXPECT_EQ(first.properties.value(QStringLiteral("preferred_trigger")).toString(),
        QStringLiteral("CTRL+ALT+n"));
    // A key without a name of its own still gets a stable id and its keys.
    const auto& second = bind.shortcuts.at(1);
    EXPECT_EQ(second.id, QStringLiteral("key-31"));
    EXPECT_EQ(second.properties.value(QStringLiteral("preferred_trigger")).toString(),
        QStringLiteral("CTRL+ALT+1"));

    // Signals from one connection arrive in order: once the last one has
    // run its action, the ones before it have been handled.
    portal.activate(QStringLiteral("new-note"), QStringLiteral("/some/other/session"));
    portal.activate(QStringLiteral("no-such-key"), portal.sessionPath);
    portal.activate(QStringLiteral("key-31"), portal.sessionPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layouts == 1; }, 5000));
    // Still zero although "new-note" was activated first: a known id does not count when it comes
    // with another session's path.
    EXPECT_EQ(newNotes, 0);
    portal.activate(QStringLiteral("new-note"), portal.sessionPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return newNotes == 1; }, 5000));
    EXPECT_EQ(fallback.made, nullptr) << "no X grab beside the portal";

    // A key grabbed later is bound with the others.
    HotKey quickAdd(grabber, KeySymbol::a, kCtrlAlt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.binds.size() == 2; }, 5000));
    EXPECT_EQ(portal.binds.last().shortcuts.size(), 3);
}

TEST(PortalHotKeyGrabber, FallsBackToTheXGrabWhenThePortalIsMissingOrRefuses)
{
    const bool portalActivatable
        = QDBusConnection::sessionBus().interface()->activatableServiceNames().value().contains(
            QStringLiteral("org.freedesktop.portal.Desktop"));
    enum class Portal { None, WithoutShortcuts, RefusesSession, UserCancelsBind, ClosesSession };
    const struct {
        const char* name;
        Portal portal;
        // The route changes expected, in order. A cancelled bind and a closed session pass through
        // Portal because a session was granted first; a refused session goes straight to Fallback.
        QList<Route> routes;
    } cases[] = {
        { "no portal", Portal::None, { Route::Fallback } },
        { "no GlobalShortcuts", Portal::WithoutShortcuts, { Route::Fallback } },
        { "session refused", Portal::RefusesSession, { Route::Fallback } },
        { "bind cancelled", Portal::UserCancelsBind, { Route::Portal, Route::Fallback } },
        { "session closed", Portal::ClosesSession, { Route::Portal, Route::Fallback } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.portal == Portal::None && portalActivatable) {
            std::puts("skipped 'no portal': this bus can start a real portal");
            continue;
        }
        std::unique_ptr<StandInPortal> portal;
        if (c.portal != Portal::None) {
            portal = std::make_unique<StandInPortal>(c.portal != Portal::WithoutShortcuts);
            // The answers are set before start(), so they are in place when the first request can
            // arrive.
            if (c.portal == Portal::RefusesSession) portal->sessionResponse = 2;
            if (c.portal == Portal::UserCancelsBind) portal->bindResponse = 1;
            ASSERT_TRUE(portal->start());
        }
        Fallback fallback;
        PortalHotKeyGrabber grabber(QDBusConnection::sessionBus(), kShortcuts, fallback.factory());
        QList<Route> routes;
        QObject::connect(&grabber, &PortalHotKeyGrabber::routeChanged, &grabber,
            [&routes](Route route) { routes.append(route); });
        int newNotes = 0;
        HotKey newNote(grabber, KeySymbol::n, kCtrlAlt);
        QObject::connect(&newNote, &HotKey::activated, [&newNotes] { ++newNotes; });

        if (c.portal == Portal::ClosesSession) {
            // Closing waits for the bind, because only then is the session known to exist and
            // closeSession() has a path to send its signal from.
            ASSERT_TRUE(QTest::qWaitFor([&] { return portal->binds.size() == 1; }, 5000));
            portal->closeSession();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabber.route() == Route::Fallback; }, 5000));
        EXPECT_EQ(routes, c.routes);
        ASSERT_NE(fallback.made, nullptr);
        // The hot key was created before the fallback existed, so its grab must have been handed
        // on under the same id.
        EXPECT_TRUE(fallback.made->held.contains(newNote.id()));

        if (c.portal == Portal::UserCancelsBind) {
            // The session the portal gave is handed back.
            EXPECT_TRUE(QTest::qWaitFor([&] { return portal->closeCalls == 1; }, 5000));
        }

        fallback.made->press(newNote.id());
        ASSERT_TRUE(QTest::qWaitFor([&] { return newNotes == 1; }, 5000));
        if (portal && !portal->sessionPath.isEmpty()) {
            // The portal's presses no longer count; ours reach the action.
            portal->activate(QStringLiteral("new-note"), portal->sessionPath);
            fallback.made->press(newNote.id());
            // One press came before and one comes now. Had the portal's activation counted too,
            // the total would be 3, so the remaining events are run before the exact check.
            ASSERT_TRUE(QTest::qWaitFor([&] { return newNotes >= 2; }, 5000));
            QCoreApplication::processEvents();
            EXPECT_EQ(newNotes, 2);
        }
    }
}

TEST(PortalHotKeyGrabber, WithoutASessionBusTheFallbackTakesOver)
{
    const QString name = QStringLiteral("no-bus");
    // No bus listens at this path, so the connection object exists but is not connected.
    const QDBusConnection dead
        = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name);
    ASSERT_FALSE(dead.isConnected());
    Fallback fallback;
    PortalHotKeyGrabber grabber(dead, kShortcuts, fallback.factory());
    QList<Route> routes;
    QObject::connect(&grabber, &PortalHotKeyGrabber::routeChanged, &grabber,
        [&routes](Route route) { routes.append(route); });
    HotKey newNote(grabber, KeySymbol::n, kCtrlAlt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !routes.isEmpty(); }, 5000));
    EXPECT_EQ(routes, QList<Route> { Route::Fallback }) << "decided after the owner connected";
    ASSERT_NE(fallback.made, nullptr);
    EXPECT_TRUE(fallback.made->held.contains(newNote.id()));
    QDBusConnection::disconnectFromBus(name);
}

} // namespace
