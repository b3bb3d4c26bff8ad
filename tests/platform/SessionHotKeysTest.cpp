/*
 * Checks which grabber SessionHotKeys picks for an X11 and for a Wayland session, and what notice
 * it gives the user. The session is described by given strings rather than by the environment. The
 * Wayland cases put a StandInPortal on the session bus, and the notice is collected through a
 * signal connected after construction.
 */
#include "app/SessionHotKeys.h"

#include "StandInPortal.h"
#include "app/HotKey.h"
#include "platform/DesktopSession.h"
#include "platform/PortalHotKeyGrabber.h"
#include "platform/X11HotKeyGrabber.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

TEST(SessionHotKeys, AnX11SessionGrabsOnXAndSaysNothing)
{
    QStringList said;
    const SessionHotKeys keys(
        DesktopSession({ "x11", "", ":0" }), QStringLiteral("xcb"), QDBusConnection::sessionBus());
    QObject::connect(
        &keys, &SessionHotKeys::noticeReady, [&said](const QString& text) { said << text; });
    EXPECT_NE(dynamic_cast<X11HotKeyGrabber*>(&keys.grabber()), nullptr);
    // Running the event loop once lets a queued notice arrive, so the empty list means that none
    // was sent.
    QTest::qWait(0);
    EXPECT_TRUE(said.isEmpty());
}

TEST(SessionHotKeys, AWaylandSessionAsksThePortalAndSaysOnceWhatDoesNotWork)
{
    const DesktopSession wayland({ "wayland", "wayland-0", ":0" });
    const struct {
        const char* name;
        bool portal;
        const char* plugin;
        const char* hotKeyLine; // empty: no line on hot keys
    } cases[] = {
        { "portal on XWayland", true, "xcb", "" },
        { "no portal on XWayland", false, "xcb", "only while a window of an X11" },
        { "no portal, Wayland plugin", false, "wayland", "no X server to grab them on" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInPortal portal(c.portal);
        ASSERT_TRUE(portal.start());
        QStringList said;
        const SessionHotKeys keys(
            wayland, QString::fromLatin1(c.plugin), QDBusConnection::sessionBus());
        QObject::connect(
            &keys, &SessionHotKeys::noticeReady, [&said](const QString& text) { said << text; });
        auto* portalGrabber = dynamic_cast<PortalHotKeyGrabber*>(&keys.grabber());
        // The portal grabber is expected even where the portal has no shortcuts, as it is the one
        // that falls back.
        ASSERT_NE(portalGrabber, nullptr);
        HotKey newNote(keys.grabber(), KeySymbol::n, kCtrlAlt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 5000));
        const QString text = said.first();
        EXPECT_TRUE(text.startsWith(QLatin1String("Skylatch is running in a Wayland session")));
        if (*c.hotKeyLine)
            EXPECT_TRUE(text.contains(QLatin1String(c.hotKeyLine))) << qPrintable(text);
        else
            EXPECT_FALSE(text.contains(QLatin1String("Global hot keys"))) << qPrintable(text);

        if (c.portal) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return portal.binds.size() == 1; }, 5000));
            EXPECT_EQ(portal.binds.first().shortcuts.first().id, QStringLiteral("new-note"));
            // Losing the portal later changes the way keys come, not what
            // was said.
            portal.closeSession();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return portalGrabber->route() == PortalHotKeyGrabber::Route::Fallback; },
                5000));
        }
        QTest::qWait(0);
        // Counted after the portal was lost and events have run again, so a second notice would
        // show.
        EXPECT_EQ(said.size(), 1);
    }
}

} // namespace
