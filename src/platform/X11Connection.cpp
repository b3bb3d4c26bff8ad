/*
 * Finds connections, screens and atoms for code that talks to the X server through xcb.
 * qtConnection() lends Qt's own connection, or null when there is none, while connectTo() opens a
 * separate one. atom() puts a cache in front of internAtom(). addRootEvents() makes the root
 * window's events arrive, and isManagerAnnouncement() picks out the message with which a new
 * selection owner presents itself.
 */
#include "platform/X11Connection.h"

#include "platform/PlatformLog.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QHash>

#include <cstdlib>
#include <memory>

namespace X11Connection {

xcb_connection_t* qtConnection()
{
    auto* app = qGuiApp;
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int defaultScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // The search starts at the colon so that dots in a host name do not count: ":0.1" gives screen
    // 1, "a.b:0" gives 0.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (colon < 0 || dot < 0) return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok && screen >= 0 ? screen : 0;
}

xcb_screen_t* screen(xcb_connection_t* connection, int screenNumber)
{
    if (screenNumber < 0) return nullptr;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // rem counts the screens left, the current one included, so it reaches 0 when the number is
    // past the last screen.
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection, int screenNumber)
{
    const xcb_screen_t* found = screen(connection, screenNumber);
    return found ? found->root : xcb_window_t(XCB_WINDOW_NONE);
}

OwnConnection connectTo(const QByteArray& display)
{
    OwnConnection own;
    // A null name makes xcb use DISPLAY; the screen number comes from whichever name is used.
    own.connection
        = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &own.screenNumber);
    // xcb_connect() reports failure through an error state, not a null pointer, and such a
    // connection has to be disconnected too.
    if (xcb_connection_has_error(own.connection)) {
        qCWarning(lcX11) << "cannot connect to the X display" << display;
        xcb_disconnect(own.connection);
        return {};
    }
    own.screen = screen(own.connection, own.screenNumber);
    if (!own.screen) {
        qCWarning(lcX11) << "the X display" << display << "has no screen" << own.screenNumber;
        xcb_disconnect(own.connection);
        return {};
    }
    return own;
}

xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists)
{
    // Atoms live as long as the server; one round trip per name is enough.
    static QHash<QByteArray, xcb_atom_t> known;
    static xcb_connection_t* knownFor = nullptr;
    // The cache holds the atoms of one connection at a time, and another connection empties it. It
    // has no lock, so it suits callers on a single thread.
    if (knownFor != connection) {
        known.clear();
        knownFor = connection;
    }
    if (const auto it = known.constFind(name); it != known.constEnd()) return *it;
    const xcb_atom_t found = internAtom(connection, name, onlyIfExists);
    // None is not remembered: with onlyIfExists another client may create the atom later, and the
    // next call should then find it.
    if (found != XCB_ATOM_NONE) known.insert(name, found);
    return found;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists)
{
    const auto cookie = xcb_intern_atom(
        connection, onlyIfExists ? 1 : 0, static_cast<uint16_t>(name.size()), name.constData());
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, &error), &std::free);
    if (error) {
        qCWarning(lcX11) << "InternAtom" << name << "failed, X error" << error->error_code;
        std::free(error);
    }
    if (!reply) return XCB_ATOM_NONE;
    return reply->atom;
}

QByteArray atomName(xcb_connection_t* connection, xcb_atom_t atom)
{
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), &error),
        &std::free);
    if (error) {
        qCWarning(lcX11) << "GetAtomName" << atom << "failed, X error" << error->error_code;
        std::free(error);
    }
    if (!reply) return {};
    // The name in the reply has no terminating zero, so its length must be passed along.
    return QByteArray(
        xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

void flushBeforeEachWait()
{
    xcb_connection_t* connection = qtConnection();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!connection || !dispatcher) return;
    // Requests made directly through xcb can sit in its output buffer while the event loop sleeps;
    // flushing just before each wait sends them. The dispatcher is also the context object, so the
    // connection ends with it.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
        [connection] { xcb_flush(connection); });
}

void addRootEvents(xcb_connection_t* connection, xcb_window_t root, uint32_t mask)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, root), nullptr),
        &std::free);
    // Setting the event mask replaces this client's whole selection on the window, so the present
    // mask is read and kept. If Qt has selected property changes and the caller adds structure
    // events, both must be in the new value.
    const uint32_t all = (attributes ? attributes->your_event_mask : 0) | mask;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &all);
    xcb_flush(connection);
}

bool isManagerAnnouncement(
    const xcb_generic_event_t* event, xcb_window_t root, xcb_atom_t manager, xcb_atom_t selection)
{
    // Announcements are sent with SendEvent, which sets the top bit: a client message, type 33,
    // arrives as 161 and matches only once the bit is masked off.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    // data32[0] holds a timestamp in this message; the selection atom follows it.
    return message->window == root && message->type == manager && message->format == 32
        && message->data.data32[1] == selection;
}

} // namespace X11Connection
