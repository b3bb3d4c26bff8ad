/*
 * Decides from two session variables whether the screen may be read, and holds the alert texts. A
 * session type of wayland or x11 settles it; for other values the Wayland socket variable decides.
 */
#include "images/CapturePermission.h"

bool CapturePermission::allowedIn(const QByteArray& sessionType, const QByteArray& waylandDisplay)
{
    const QByteArray type = sessionType.trimmed().toLower();
    if (type == "wayland") return false;
    if (type == "x11") return true;
    // Unknown type: a Wayland compositor announces itself by its socket.
    return waylandDisplay.isEmpty();
}

bool CapturePermission::allowedInThisSession()
{
    // Unset variables read as empty, so with neither set capture is allowed.
    return allowedIn(qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"));
}

QString CapturePermission::alertTitle()
{
    return tr("Allow Skylatch to capture the screen");
}

QString CapturePermission::alertText()
{
    return tr("Pinning areas of your screen needs an X11 session; a Wayland session does not "
              "let Skylatch read the screen. Log out, choose an X11 (Xorg) session when you log "
              "in, then open Skylatch again.");
}
