/*
 * Keeps a flag that says whether windows are composited and signals when it changes. The
 * constructor takes a first reading, then subscribes to owner changes of the compositor selection
 * through XFixes, or starts a timer when that cannot be set up. Where the session is always
 * composited, or there is no X11 connection, neither is started and the flag keeps its first
 * value. Events and timer both compare with the flag before they signal, so a repeated state is
 * not announced.
 */
#include "platform/CompositorWatcher.h"

#include "platform/DesktopSession.h"
#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace {
// Only without XFixes: a cheap round trip every few seconds.
constexpr int kPollMilliseconds = 3000;

// For screen 0 the name is "_NET_WM_CM_S0". Callers check for XCB_ATOM_NONE before they use the
// result.
xcb_atom_t compositorSelection(xcb_connection_t* connection)
{
    return X11Connection::atom(
        connection, "_NET_WM_CM_S" + QByteArray::number(X11Connection::defaultScreenNumber()));
}
} // namespace

CompositorWatcher::CompositorWatcher(QObject* parent)
    : QObject(parent), m_compositing(compositorRunning())
{
    connect(&m_timer, &QTimer::timeout, this, &CompositorWatcher::poll);
    if (DesktopSession::current().alwaysComposited(QGuiApplication::platformName())) return;
    if (!X11Connection::qtConnection()) return;
    if (!watchSelection()) m_timer.start(kPollMilliseconds);
}

CompositorWatcher::~CompositorWatcher()
{
    if (!m_filtering) return;
    // The application object may already be gone when this runs, and then there is nothing to
    // remove the filter from.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool CompositorWatcher::watchSelection()
{
    xcb_connection_t* c = X11Connection::qtConnection();
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!fixes || !fixes->present) return false;
    // The version must be asked before any other XFixes request.
    std::unique_ptr<xcb_xfixes_query_version_reply_t, decltype(&std::free)> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr), &std::free);
    m_selection = compositorSelection(c);
    // Every reason to give up is checked before the filter is installed, so a false return leaves
    // nothing behind and the constructor can fall back to the timer.
    if (!version || m_selection == XCB_ATOM_NONE) return false;
    // The server assigns extension event numbers at run time, so the filter needs this base to
    // recognise the event.
    m_fixesEvent = fixes->first_event;
    const xcb_window_t root = X11Connection::rootWindow(c, X11Connection::defaultScreenNumber());
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
    // Besides a new owner, the destroyed window and the closed client are watched, so a compositor
    // that crashes is noticed too.
    xcb_xfixes_select_selection_input(c, root, m_selection,
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    // A compositor that came or went between the first look and the
    // selection of events is seen now.
    poll();
    return true;
}

bool CompositorWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client and is masked off. The filter returns
    // false on every path, so Qt still gets each event.
    if ((event->response_type & 0x7f) != m_fixesEvent + XCB_XFIXES_SELECTION_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notify->selection != m_selection) return false;
    // Read out now, because the event's memory is not ours once the filter has returned and the
    // queued call runs later.
    const bool now = notify->owner != XCB_WINDOW_NONE;
    // Signalled from the event loop: the filter runs inside Qt's dispatch.
    QMetaObject::invokeMethod(
        this,
        [this, now] {
            // Compared when the call runs, not in the filter, as an earlier queued call may have
            // changed the flag meanwhile.
            if (now == m_compositing) return;
            m_compositing = now;
            Q_EMIT compositingChanged(now);
        },
        Qt::QueuedConnection);
    return false;
}

bool CompositorWatcher::compositorRunning()
{
    // XWayland's window manager need not own the selection, yet the
    // Wayland compositor composites every window.
    if (DesktopSession::current().alwaysComposited(QGuiApplication::platformName())) return true;
    xcb_connection_t* connection = X11Connection::qtConnection();
    if (!connection) return false;
    const xcb_atom_t selection = compositorSelection(connection);
    if (selection == XCB_ATOM_NONE) return false;
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), &error),
        &std::free);
    // With an error the reply is null, so the answer becomes false. XCB hands the error to the
    // caller, who must free it.
    if (error) {
        qCWarning(lcX11) << "GetSelectionOwner of the compositor selection failed, X error"
                         << error->error_code;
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
