#include "platform/CompositorWatcher.h"

#include "platform/DesktopSession.h"
#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {
// Compositors come and go rarely; a cheap round trip every few seconds
// spares us a selection-notify extension.
constexpr int kPollMilliseconds = 3000;
} // namespace

CompositorWatcher::CompositorWatcher(QObject* parent)
    : QObject(parent), m_compositing(compositorRunning())
{
    connect(&m_timer, &QTimer::timeout, this, &CompositorWatcher::poll);
    if (DesktopSession::current().alwaysComposited(QGuiApplication::platformName())) return;
    if (X11Connection::qtConnection()) m_timer.start(kPollMilliseconds);
}

bool CompositorWatcher::compositorRunning()
{
    // XWayland's window manager need not own the selection, yet the
    // Wayland compositor composites every window.
    if (DesktopSession::current().alwaysComposited(QGuiApplication::platformName())) return true;
    xcb_connection_t* connection = X11Connection::qtConnection();
    if (!connection) return false;
    const QByteArray name
        = "_NET_WM_CM_S" + QByteArray::number(X11Connection::defaultScreenNumber());
    const xcb_atom_t selection = X11Connection::atom(connection, name);
    if (selection == XCB_ATOM_NONE) return false;
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), &error),
        &std::free);
    if (error) {
        qCWarning(lcX11) << "GetSelectionOwner" << name << "failed, X error" << error->error_code;
        std::free(error);
    }
    return reply && reply->owner != XCB_WINDOW_NONE;
}

void CompositorWatcher::poll()
{
    const bool now = compositorRunning();
    if (now == m_compositing) return;
    m_compositing = now;
    Q_EMIT compositingChanged(now);
}
