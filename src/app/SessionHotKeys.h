#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

class DesktopSession;
class HotKeyGrabber;

// The hot-key grabber a desktop session calls for, and in a Wayland session
// the one notice of what works differently there.
namespace SessionHotKeys {

// In an X11 session (or none): the X grab, and nothing is said. In a Wayland
// session: the GlobalShortcuts portal on `bus`, with the X grab behind it
// while Qt runs on XWayland (`platformName` "xcb"); once the way the keys
// arrive is known, `say` gets the session notice, once.
std::unique_ptr<HotKeyGrabber> make(const DesktopSession& session, const QString& platformName,
    const QDBusConnection& bus, std::function<void(const QString&)> say);

} // namespace SessionHotKeys
