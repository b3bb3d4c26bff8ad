#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Whether this session lets us read the screen. X11 capture works in an X11
// session; under Wayland it would see only X clients, so it is refused.
class CapturePermission {
    Q_DECLARE_TR_FUNCTIONS(CapturePermission)
public:
    // From XDG_SESSION_TYPE and WAYLAND_DISPLAY as the session set them.
    static bool allowedIn(const QByteArray& sessionType, const QByteArray& waylandDisplay);
    static bool allowedInThisSession();

    static QString alertTitle();
    static QString alertText();
};
