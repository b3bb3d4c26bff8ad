#include "platform/X11WindowHints.h"

#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace X11WindowHints {
namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr uint32_t kRemove = 0;
constexpr uint32_t kAdd = 1;
constexpr uint32_t kSourceApplication = 1;

struct Target {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    explicit operator bool() const { return connection && window != XCB_WINDOW_NONE; }
};

Target targetOf(const QWindow& window)
{
    Target target;
    target.connection = X11Connection::qtConnection();
    if (target.connection && window.handle())
        target.window = static_cast<xcb_window_t>(window.winId());
    return target;
}

void logError(const char* request, const Target& target, xcb_generic_error_t* error)
{
    if (!error) return;
    qCWarning(lcX11) << request << "on window" << target.window << "failed, X error"
                     << error->error_code;
    std::free(error);
}

bool isMapped(const Target& target)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(
            target.connection, xcb_get_window_attributes(target.connection, target.window), &error),
        &std::free);
    logError("GetWindowAttributes", target, error);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

std::vector<uint32_t> readCardinals(const Target& target, xcb_atom_t property, xcb_atom_t type)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(target.connection,
            xcb_get_property(target.connection, 0, target.window, property, type, 0, 1024), &error),
        &std::free);
    logError("GetProperty", target, error);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

void sendToRoot(const Target& target, xcb_atom_t type, const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target.window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    const xcb_window_t root
        = X11Connection::rootWindow(target.connection, X11Connection::defaultScreenNumber());
    xcb_send_event(target.connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
}

void changeState(QWindow& window, bool add, const QByteArray& first, const QByteArray& second)
{
    const Target target = targetOf(window);
    if (!target) return;
    xcb_connection_t* c = target.connection;
    const xcb_atom_t state = X11Connection::atom(c, "_NET_WM_STATE");
    const xcb_atom_t a = X11Connection::atom(c, first);
    xcb_atom_t b = XCB_ATOM_NONE;
    if (!second.isEmpty()) b = X11Connection::atom(c, second);
    std::vector<uint32_t> atoms = readCardinals(target, state, XCB_ATOM_ATOM);
    if (isMapped(target)) {
        // The window manager keeps the property current; a request for what
        // it already shows would only make it restack and redraw the frame.
        const auto holds = [&atoms](xcb_atom_t value) {
            return value == XCB_ATOM_NONE || std::ranges::find(atoms, value) != atoms.end();
        };
        const bool done = add ? holds(a) && holds(b)
                              : !std::ranges::count(atoms, a)
                && (b == XCB_ATOM_NONE || !std::ranges::count(atoms, b));
        if (!done) sendToRoot(target, state, { add ? kAdd : kRemove, a, b, kSourceApplication, 0 });
    } else {
        // Qt merges what is there into the state it writes when mapping.
        for (const xcb_atom_t value : { a, b }) {
            if (value == XCB_ATOM_NONE) continue;
            std::erase(atoms, value);
            if (add) atoms.push_back(value);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, target.window, state, XCB_ATOM_ATOM, 32,
            static_cast<uint32_t>(atoms.size()), atoms.data());
    }
    xcb_flush(c);
}

QByteArrayList atomNames(const Target& target, const QByteArray& property)
{
    QByteArrayList names;
    if (!target) return names;
    const xcb_atom_t atom = X11Connection::atom(target.connection, property);
    for (const uint32_t value : readCardinals(target, atom, XCB_ATOM_ATOM))
        names.append(X11Connection::atomName(target.connection, value));
    return names;
}

} // namespace

bool isAvailable()
{
    return X11Connection::qtConnection() != nullptr;
}

void setOnAllWorkspaces(QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return;
    const xcb_atom_t desktop = X11Connection::atom(target.connection, "_NET_WM_DESKTOP");
    if (isMapped(target)) {
        const auto current = readCardinals(target, desktop, XCB_ATOM_CARDINAL);
        if (current.empty() || current.front() != kAllDesktops)
            sendToRoot(target, desktop, { kAllDesktops, kSourceApplication, 0, 0, 0 });
    } else {
        const uint32_t all = kAllDesktops;
        xcb_change_property(target.connection, XCB_PROP_MODE_REPLACE, target.window, desktop,
            XCB_ATOM_CARDINAL, 32, 1, &all);
    }
    changeState(window, true, "_NET_WM_STATE_STICKY", {});
}

void setFloatingHintsBeforeMap(QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return;
    xcb_connection_t* c = target.connection;
    const uint32_t all = kAllDesktops;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, target.window,
        X11Connection::atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &all);
    const xcb_atom_t state = X11Connection::atom(c, "_NET_WM_STATE");
    std::vector<uint32_t> atoms = readCardinals(target, state, XCB_ATOM_ATOM);
    for (const char* name :
        { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" }) {
        const xcb_atom_t value = X11Connection::atom(c, name);
        if (value != XCB_ATOM_NONE && std::ranges::find(atoms, value) == atoms.end())
            atoms.push_back(value);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, target.window, state, XCB_ATOM_ATOM, 32,
        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void setSkipTaskbarAndPager(QWindow& window)
{
    changeState(window, true, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
}

void setKeepAbove(QWindow& window, bool above)
{
    changeState(window, above, "_NET_WM_STATE_ABOVE", {});
}

bool mapIfLost(QWindow& window)
{
    const Target target = targetOf(window);
    if (!target || isMapped(target)) return false;
    xcb_connection_t* c = target.connection;
    const xcb_atom_t wmState = X11Connection::atom(c, "WM_STATE");
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, target.window, wmState, wmState, 0, 2), nullptr),
        &std::free);
    // Managed (iconic or on another workspace): the window manager decides.
    if (reply && reply->type == wmState) return false;
    xcb_map_window(c, target.window);
    xcb_flush(c);
    return true;
}

bool isManagementChange(const QWindow& window, const void* xcbEvent)
{
    const Target target = targetOf(window);
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    if (!target || (event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
    return property->window == target.window
        && property->atom == X11Connection::atom(target.connection, "WM_STATE");
}

bool isManaged(const QWindow& window)
{
    constexpr uint32_t kNormalState = 1;
    constexpr uint32_t kIconicState = 3;
    const Target target = targetOf(window);
    if (!target) return false;
    const xcb_atom_t wmState = X11Connection::atom(target.connection, "WM_STATE");
    const auto state = readCardinals(target, wmState, wmState);
    return !state.empty() && (state.front() == kNormalState || state.front() == kIconicState);
}

std::optional<QPoint> positionOnScreen(const QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return std::nullopt;
    xcb_connection_t* c = target.connection;
    const xcb_window_t root = X11Connection::rootWindow(c, X11Connection::defaultScreenNumber());
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, target.window, root, 0, 0), &error),
        &std::free);
    logError("TranslateCoordinates", target, error);
    if (!reply) return std::nullopt;
    const double ratio = window.devicePixelRatio();
    return QPoint(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
}

QByteArrayList netWmState(const QWindow& window)
{
    return atomNames(targetOf(window), "_NET_WM_STATE");
}

std::optional<quint32> netWmDesktop(const QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return std::nullopt;
    const auto values = readCardinals(
        target, X11Connection::atom(target.connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    if (values.empty()) return std::nullopt;
    return values.front();
}

QByteArrayList windowType(const QWindow& window)
{
    return atomNames(targetOf(window), "_NET_WM_WINDOW_TYPE");
}

} // namespace X11WindowHints
