/*
 * Decides from three environment variables whether the session is X11 or Wayland, and derives the
 * Qt platform plugin and window abilities from that. The constructor does the deciding, current()
 * keeps one result for the process, and choosePlatformPlugin() writes the choice back to the
 * environment.
 */
#include "platform/DesktopSession.h"

namespace {

bool isWaylandPlugin(const QString& platformName)
{
    return platformName.startsWith(QLatin1String("wayland"));
}

} // namespace

DesktopSession::Variables DesktopSession::Variables::fromEnvironment()
{
    return { qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY") };
}

DesktopSession::DesktopSession(const Variables& variables)
    : m_type(Type::Unknown), m_hasX11Display(!variables.display.isEmpty())
{
    // The session manager's word comes first; without it (a compositor
    // started by hand, a login that sets nothing) the sockets decide.
    const QByteArray declared = variables.sessionType.toLower();
    // An unlisted type such as "tty" also falls through to the sockets; with both displays set,
    // Wayland wins, since XWayland sets DISPLAY too.
    if (declared == "wayland")
        m_type = Type::Wayland;
    else if (declared == "x11")
        m_type = Type::X11;
    else if (!variables.waylandDisplay.isEmpty())
        m_type = Type::Wayland;
    else if (m_hasX11Display)
        m_type = Type::X11;
}

const DesktopSession& DesktopSession::current()
{
    static const DesktopSession session(Variables::fromEnvironment());
    return session;
}

QByteArray DesktopSession::platformPluginFor(const QByteArray& requested) const
{
    if (!requested.isEmpty()) return {};
    if (m_hasX11Display) return QByteArrayLiteral("xcb");
    if (isWayland()) return QByteArrayLiteral("wayland");
    return {};
}

bool DesktopSession::choosePlatformPlugin()
{
    const QByteArray plugin = current().platformPluginFor(qgetenv("QT_QPA_PLATFORM"));
    if (plugin.isEmpty()) return false;
    qputenv("QT_QPA_PLATFORM", plugin);
    return true;
}

bool DesktopSession::windowPositionsKnown(const QString& platformName)
{
    return !isWaylandPlugin(platformName);
}

bool DesktopSession::windowOpacityWorks(const QString& platformName)
{
    return !isWaylandPlugin(platformName);
}

bool DesktopSession::alwaysComposited(const QString& platformName) const
{
    // The session test covers XWayland windows, whose platform is xcb; the plugin test covers a
    // Wayland client in a session not recognised as Wayland.
    return isWayland() || isWaylandPlugin(platformName);
}
