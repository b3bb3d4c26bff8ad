/*
 * Checks the decisions that depend on the kind of desktop session: which Qt platform plugin to ask
 * for, what windows can do under it, and what the user is told about missing features. Sessions
 * are built from plain strings, not the real environment, so the results don't depend on where the
 * tests run.
 */
#include "platform/DesktopSession.h"
#include "platform/WaylandNotice.h"

#include <gtest/gtest.h>

namespace {

using Type = DesktopSession::Type;

TEST(DesktopSession, TypeAndPluginFromTheEnvironment)
{
    // A session type of wayland, in any case, or x11 settles the type; with x11 even a Wayland
    // socket doesn't change it. For other values the Wayland socket is looked at first and the X
    // display after it. For the plugin, a request already made gives an empty answer, which means
    // leave it alone; otherwise an X display gives xcb, in a Wayland session too.
    const struct {
        const char* sessionType;
        const char* waylandDisplay;
        const char* display;
        const char* requestedPlugin;
        Type type;
        const char* chosenPlugin;
    } cases[] = {
        // GNOME and KDE on Wayland with XWayland: run on XWayland.
        { "wayland", "wayland-0", ":0", "", Type::Wayland, "xcb" },
        // No XWayland: the Wayland plugin, asked for by name.
        { "wayland", "wayland-0", "", "", Type::Wayland, "wayland" },
        // A compositor started by hand: the socket tells.
        { "", "wayland-1", ":1", "", Type::Wayland, "xcb" },
        { "tty", "wayland-1", "", "", Type::Wayland, "wayland" },
        { "Wayland", "", "", "", Type::Wayland, "wayland" },
        // Whoever sets QT_QPA_PLATFORM has chosen.
        { "wayland", "wayland-0", ":0", "wayland", Type::Wayland, "" },
        { "wayland", "wayland-0", "", "offscreen", Type::Wayland, "" },
        // X11 sessions keep Qt's own choice, which is xcb.
        { "x11", "", ":0", "", Type::X11, "xcb" },
        { "x11", "wayland-9", ":0", "", Type::X11, "xcb" }, // a nested compositor
        { "", "", ":99", "", Type::X11, "xcb" },
        { "", "", "", "", Type::Unknown, "" },
        { "tty", "", "", "", Type::Unknown, "" },
    };
    for (const auto& c : cases) {
        const DesktopSession session({ c.sessionType, c.waylandDisplay, c.display });
        // Joins the inputs so that a failure names its row, as in wayland/wayland-0/:0/ for the
        // first one.
        const QByteArray label = QByteArray(c.sessionType) + '/' + c.waylandDisplay + '/'
            + c.display + '/' + c.requestedPlugin;
        EXPECT_EQ(session.type(), c.type) << label.constData();
        EXPECT_EQ(session.platformPluginFor(c.requestedPlugin), QByteArray(c.chosenPlugin))
            << label.constData();
        // Depends on the display string alone, so it is also true in a Wayland session with
        // XWayland.
        EXPECT_EQ(session.hasX11Display(), *c.display != 0) << label.constData();
    }
}

TEST(DesktopSession, PositionsAndCompositingByPluginAndSession)
{
    const DesktopSession wayland({ "wayland", "wayland-0", ":0" });
    const DesktopSession x11({ "x11", "", ":0" });
    // Positions and opacity follow from the plugin alone, so those calls are static. Compositing
    // needs the session as well: xcb is certain to be composited under Wayland but not under X11.
    // The wayland-egl row shows that variants of the Wayland plugin count as Wayland too.
    const struct {
        const DesktopSession* session;
        const char* plugin;
        bool positionsKnown;
        bool alwaysComposited;
        bool opacityWorks;
    } cases[] = {
        { &wayland, "xcb", true, true, true }, // XWayland: composited by the compositor
        { &wayland, "wayland", false, true, false },
        { &wayland, "wayland-egl", false, true, false },
        { &x11, "xcb", true, false, true }, // ask the X server
        { &x11, "offscreen", true, false, true },
    };
    for (const auto& c : cases) {
        const QString plugin = QString::fromLatin1(c.plugin);
        EXPECT_EQ(DesktopSession::windowPositionsKnown(plugin), c.positionsKnown) << c.plugin;
        EXPECT_EQ(c.session->alwaysComposited(plugin), c.alwaysComposited) << c.plugin;
        EXPECT_EQ(DesktopSession::windowOpacityWorks(plugin), c.opacityWorks) << c.plugin;
    }
}

TEST(WaylandNotice, SaysWhatDoesNotWorkForTheWayKeysAndWindowsGo)
{
    // With the first fact true, the text adds note positions and fading to what doesn't work, and
    // the hot key limit is explained by the missing X server. With the second true, the part on
    // global hot keys is dropped. Screen capture is named whenever it is checked for.
    const struct {
        WaylandNotice::Facts facts;
        std::vector<const char*> says;
        std::vector<const char*> doesNotSay;
    } cases[] = {
        { { false, false },
            { "only while a window of an X11", "GNOME and KDE honour them",
                "Capturing screen areas needs an X11 session" },
            { "Note positions", "Fading idle notes" } },
        { { false, true }, { "GNOME and KDE honour them", "Capturing screen areas" },
            { "Global hot keys", "Note positions" } },
        { { true, false },
            { "no X server to grab them on", "Note positions", "no way to ask for them",
                "Fading idle notes", "Capturing screen areas" },
            { "only while a window of an X11", "GNOME and KDE" } },
        { { true, true }, { "Note positions", "no way to ask for them" }, { "Global hot keys" } },
    };
    for (const auto& c : cases) {
        const QString text = WaylandNotice::text(c.facts);
        EXPECT_TRUE(text.startsWith(QLatin1String("Skylatch is running in a Wayland session")));
        EXPECT_TRUE(text.endsWith(u'\n'));
        for (const char* phrase : c.says)
            EXPECT_TRUE(text.contains(QLatin1String(phrase))) << phrase << "\n" << qPrintable(text);
        // Phrases that must be absent matter as much: a notice that listed everything would pass
        // the check above.
        for (const char* phrase : c.doesNotSay)
            EXPECT_FALSE(text.contains(QLatin1String(phrase))) << phrase;
    }
}

} // namespace
