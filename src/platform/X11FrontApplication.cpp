/*
 * Turns changes of the root window's active-window property into activated() signals that carry an
 * application id. The socket notifier wakes readEvents(), takeEvents() drains the events into a
 * single yes or no, and current() then asks the server for the window and lets applicationOf()
 * match its class and process with the installed desktop entries. Events and replies share one
 * connection, so waiting for a reply can also pull in events.
 */
#include "platform/X11FrontApplication.h"

#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <cstdlib>
#include <unistd.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

X11FrontApplication::X11FrontApplication(const QString& display, QObject* parent)
    : FrontApplication(parent)
{
    int screenNumber = 0;
    const QByteArray name = display.toLocal8Bit();
    m_connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        qCInfo(lcX11) << "no X display: the application in front is not followed";
        // xcb_connect returns an object even when it fails, and that object still has to be
        // disconnected. The null pointer afterwards tells current() and the destructor that there
        // is nothing to use.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps forward to the screen the display name asked for; `rem` reaches 0 when the server has
    // fewer screens than that.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_root = screens.data->root;
    m_activeAtom = X11Connection::internAtom(m_connection, "_NET_ACTIVE_WINDOW", false);
    m_pidAtom = X11Connection::internAtom(m_connection, "_NET_WM_PID", false);
    // The server keeps an event mask per client, so this selection does not disturb what other
    // connections asked of the root window.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = std::make_unique<QSocketNotifier>(
        xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11FrontApplication::readEvents);
}

X11FrontApplication::~X11FrontApplication()
{
    // The notifier watches the connection's descriptor, so it has to go before the disconnect
    // closes it.
    m_notifier.reset();
    if (m_connection) xcb_disconnect(m_connection);
}

void X11FrontApplication::readEvents()
{
    bool activeChanged = takeEvents(false);
    while (activeChanged) {
        if (const std::optional<QString> id = current()) Q_EMIT activated(*id);
        // The replies just read can bring later events along; they wait in
        // xcb's queue, where the socket notifier never sees them.
        activeChanged = takeEvents(true);
    }
}

bool X11FrontApplication::takeEvents(bool queuedOnly)
{
    // Three changes in one batch give a single true, so readEvents() looks up only the window that
    // is active by then.
    bool activeChanged = false;
    while (xcb_generic_event_t* raw
        = queuedOnly ? xcb_poll_for_queued_event(m_connection) : xcb_poll_for_event(m_connection)) {
        Reply<xcb_generic_event_t> event(raw, &std::free);
        // The top bit marks events that a client sent with SendEvent; masking it off treats both
        // kinds alike.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(raw);
        if (notify->window == m_root && notify->atom == m_activeAtom) activeChanged = true;
    }
    if (xcb_connection_has_error(m_connection)) {
        // The server went away: nothing more will come.
        m_notifier.reset();
        return false;
    }
    return activeChanged;
}

std::optional<QString> X11FrontApplication::current() const
{
    if (!m_connection || m_activeAtom == XCB_ATOM_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    // A property that does not exist is answered with format 0, and one of another type with no
    // value bytes. Past these tests there are four bytes to read.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    const xcb_window_t window
        = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    if (window == XCB_WINDOW_NONE) return std::nullopt;
    return applicationOf(window);
}

std::optional<QString> X11FrontApplication::applicationOf(xcb_window_t window) const
{
    // Both requests are sent before either reply is awaited, so the two properties share one round
    // trip.
    const auto pidCookie
        = xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    const auto classCookie
        = xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    Reply<xcb_get_property_reply_t> pidReply(
        xcb_get_property_reply(m_connection, pidCookie, nullptr), &std::free);
    Reply<xcb_get_property_reply_t> classReply(
        xcb_get_property_reply(m_connection, classCookie, nullptr), &std::free);
    std::optional<quint32> pid;
    if (pidReply && pidReply->format == 32 && xcb_get_property_value_length(pidReply.get()) >= 4)
        pid = *static_cast<const quint32*>(xcb_get_property_value(pidReply.get()));
    // Our own windows do not change the application in front.
    if (pid && *pid == quint32(::getpid())) return std::nullopt;
    QString instance;
    QString wmClass;
    if (classReply && classReply->format == 8) {
        const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(classReply.get())),
            xcb_get_property_value_length(classReply.get()));
        // WM_CLASS is two strings, each ended by a zero byte: "editor\0Editor\0" splits into
        // "editor", "Editor" and an empty rest. value() yields an empty string where a part is
        // missing.
        const QList<QByteArray> parts = bytes.split('\0');
        instance = QString::fromLocal8Bit(parts.value(0));
        wmClass = QString::fromLocal8Bit(parts.value(1));
    }
    const DesktopEntries::WindowIdentity identity { instance, wmClass,
        pid ? DesktopEntries::executableOf(*pid) : QString() };
    // The list is loaded at the first look-up and kept for later ones; the members are mutable
    // because current() is const.
    if (!m_indexLoaded) {
        m_installed = DesktopEntries::installed();
        m_indexLoaded = true;
    }
    if (auto id = DesktopEntries::match(m_installed, identity)) return id;
    // Installed since the last look.
    m_installed = DesktopEntries::installed();
    return DesktopEntries::match(m_installed, identity);
}
