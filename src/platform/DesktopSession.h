#pragma once

#include <QByteArray>
#include <QString>

// The kind of desktop session the program runs in, read once from the
// environment. Stand-ins ask it instead of guessing from the connections
// they happen to get: under XWayland an X connection exists, yet the X
// server sees neither Wayland windows nor keys typed into them.
class DesktopSession {
public:
    enum class Type { X11, Wayland, Unknown };

    // The variables the decision reads; an empty value counts as unset.
    struct Variables {
        QByteArray sessionType; // XDG_SESSION_TYPE
        QByteArray waylandDisplay; // WAYLAND_DISPLAY
        QByteArray display; // DISPLAY
        static Variables fromEnvironment();
    };

    explicit DesktopSession(const Variables& variables);
    // This process's session, read at the first call.
    static const DesktopSession& current();

    Type type() const { return m_type; }
    bool isWayland() const { return m_type == Type::Wayland; }
    // An X server to talk to: the X11 session's, or XWayland's.
    bool hasX11Display() const { return m_hasX11Display; }

    // The Qt platform plugin to ask for when QT_QPA_PLATFORM (`requested`)
    // is unset: xcb wherever an X server is, so window positions are known
    // and the X11 stand-ins work; wayland in a Wayland session without one;
    // empty to leave Qt's own choice.
    QByteArray platformPluginFor(const QByteArray& requested) const;
    // Before QApplication: sets QT_QPA_PLATFORM to the choice above. True
    // when it did, so the caller can unset it once Qt has read it.
    static bool choosePlatformPlugin();

    // Whether windows of the running Qt platform (its name) learn where
    // they are. A Wayland client never does: Qt reports (0, 0).
    static bool windowPositionsKnown(const QString& platformName);
    // Whether windows of that platform can be made translucent as a whole;
    // Qt's Wayland plugin cannot, and warns at every try.
    static bool windowOpacityWorks(const QString& platformName);
    // Whether windows are composited for sure: every Wayland compositor
    // composites, XWayland windows included; an X11 session has to ask.
    bool alwaysComposited(const QString& platformName) const;

private:
    Type m_type;
    bool m_hasX11Display;
};
