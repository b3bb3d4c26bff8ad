#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class DesktopSession;
class HotKeyGrabber;

// The hot-key grabber a desktop session calls for, and in a Wayland session
// the one notice of what works differently there.
class SessionHotKeys final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionHotKeys)
public:
    // In an X11 session (or none): the X grab, and nothing is said. In a
    // Wayland session: the GlobalShortcuts portal on `bus`, with the X grab
    // behind it while Qt runs on XWayland (`platformName` "xcb"); once the
    // way the keys arrive is known (never before the next turn of the event
    // loop), noticeReady() brings the session notice, once.
    SessionHotKeys(const DesktopSession& session, const QString& platformName,
        const QDBusConnection& bus, QObject* parent = nullptr);
    ~SessionHotKeys() override;

    HotKeyGrabber& grabber() const { return *m_grabber; }

Q_SIGNALS:
    void noticeReady(const QString& notice);

private:
    std::unique_ptr<HotKeyGrabber> m_grabber;
};
