/*
 * Reads and writes window manager hints directly on Qt's X connection. Most helpers come in
 * halves, one that sends a request and one that waits for its reply, so a caller can send several
 * requests and pay for one round trip; a reply that turns out not to be needed is discarded. State
 * and desktop changes depend on the map state: for a mapped window a message asks the window
 * manager, for an unmapped one the property itself is written. Nothing is remembered between
 * calls, and a window without a native handle is left alone.
 */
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

// The action goes into the first field of a _NET_WM_STATE message. The source goes into its fourth
// field, but into the second of a _NET_WM_DESKTOP message.
constexpr uint32_t kRemove = 0;
constexpr uint32_t kAdd = 1;
constexpr uint32_t kSourceApplication = 1;
// _MOTIF_WM_HINTS: flags (its functions and decorations fields are set),
// functions, decorations, input mode, status.
constexpr uint32_t kMotifFunctionsAndDecorations = 0x3;
constexpr uint32_t kMotifFields = 5;

// A window together with the connection to reach it; false when either is missing, which callers
// check before they send anything.
struct Target {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    explicit operator bool() const { return connection && window != XCB_WINDOW_NONE; }
};

Target targetOf(const QWindow& window)
{
    Target target;
    target.connection = X11Connection::qtConnection();
    // winId() would create a native window where there is none, so the handle is tested first.
    if (target.connection && window.handle())
        target.window = static_cast<xcb_window_t>(window.winId());
    return target;
}

// Takes over `error` and frees it; null means that the request succeeded.
void logError(const char* request, const Target& target, xcb_generic_error_t* error)
{
    if (!error) return;
    qCWarning(lcX11) << request << "on window" << target.window << "failed, X error"
                     << error->error_code;
    std::free(error);
}

xcb_get_window_attributes_cookie_t askAttributes(const Target& target)
{
    return xcb_get_window_attributes(target.connection, target.window);
}

// Waits for the reply and uses up the cookie. A window that is mapped inside an unmapped parent
// counts as mapped; a failed request counts as unmapped.
bool mappedOf(const Target& target, xcb_get_window_attributes_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(target.connection, cookie, &error), &std::free);
    logError("GetWindowAttributes", target, error);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

xcb_get_property_cookie_t askProperty(const Target& target, xcb_atom_t property, xcb_atom_t type)
{
    // The property is left in place (0), and the length is in 32-bit units, so at most 1024 values
    // come back.
    return xcb_get_property(target.connection, 0, target.window, property, type, 0, 1024);
}

// Uses up the cookie. An empty result stands alike for a failed request, an absent property, one
// of another type or format, and one without values.
std::vector<uint32_t> cardinalsOf(
    const Target& target, xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(target.connection, cookie, &error), &std::free);
    logError("GetProperty", target, error);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// For a single property; it waits for the reply at once. Callers that need several things use the
// two halves instead.
std::vector<uint32_t> readCardinals(const Target& target, xcb_atom_t property, xcb_atom_t type)
{
    return cardinalsOf(target, askProperty(target, property, type), type);
}

xcb_get_property_cookie_t askWmState(const Target& target)
{
    const xcb_atom_t wmState = X11Connection::atom(target.connection, "WM_STATE");
    // The property's type is the atom of its own name.
    return xcb_get_property(target.connection, 0, target.window, wmState, wmState, 0, 2);
}

// An absent WM_STATE, or one with a value other than normal or iconic, means that no window
// manager has the window in its care.
bool managedOf(const Target& target, xcb_get_property_cookie_t cookie)
{
    constexpr uint32_t kNormalState = 1;
    constexpr uint32_t kIconicState = 3;
    const auto state
        = cardinalsOf(target, cookie, X11Connection::atom(target.connection, "WM_STATE"));
    return !state.empty() && (state.front() == kNormalState || state.front() == kIconicState);
}

xcb_translate_coordinates_cookie_t askPosition(const Target& target)
{
    xcb_connection_t* c = target.connection;
    const xcb_window_t root = X11Connection::rootWindow(c, X11Connection::defaultScreenNumber());
    // Translates the window's own origin, so the result is the top left of the content and not of
    // a frame around it.
    return xcb_translate_coordinates(c, target.window, root, 0, 0);
}

std::optional<QPoint> positionOf(
    const QWindow& window, const Target& target, xcb_translate_coordinates_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(target.connection, cookie, &error), &std::free);
    logError("TranslateCoordinates", target, error);
    if (!reply) return std::nullopt;
    const double ratio = window.devicePixelRatio();
    // X pixels are divided by the window's ratio and rounded: 301 at a ratio of 2 is 150.5 and
    // becomes 151.
    return QPoint(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
}

// Only queues the message; the caller flushes.
void sendToRoot(const Target& target, xcb_atom_t type, const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // The event names the window it is about, although it is sent to the root.
    event.window = target.window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    const xcb_window_t root
        = X11Connection::rootWindow(target.connection, X11Connection::defaultScreenNumber());
    // The window manager selects these events on the root window, and this mask is what makes the
    // message reach it.
    xcb_send_event(target.connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
}

// One or two _NET_WM_STATE atoms to add or remove.
struct StateChange {
    bool add = true;
    xcb_atom_t first = XCB_ATOM_NONE;
    // None when the change is about a single atom.
    xcb_atom_t second = XCB_ATOM_NONE;
};

StateChange stateChange(
    xcb_connection_t* c, bool add, const QByteArray& first, const QByteArray& second)
{
    StateChange change;
    change.add = add;
    change.first = X11Connection::atom(c, first);
    if (!second.isEmpty()) change.second = X11Connection::atom(c, second);
    return change;
}

// Applies `change` from the state read with `stateCookie`; the caller asked
// for it together with the map state, so the two cost one round trip.
void applyState(const Target& target, xcb_get_property_cookie_t stateCookie, bool mapped,
    const StateChange& change)
{
    xcb_connection_t* c = target.connection;
    const xcb_atom_t state = X11Connection::atom(c, "_NET_WM_STATE");
    // Collected before the branch, so the cookie is used up whether the window is mapped or not.
    std::vector<uint32_t> atoms = cardinalsOf(target, stateCookie, XCB_ATOM_ATOM);
    const xcb_atom_t a = change.first;
    const xcb_atom_t b = change.second;
    if (mapped) {
        // The window manager keeps the property current; a request for what
        // it already shows would only make it restack and redraw the frame.
        const auto holds = [&atoms](xcb_atom_t value) {
            // An unused second atom counts as held, otherwise a change of one atom would never be
            // found done.
            return value == XCB_ATOM_NONE || std::ranges::find(atoms, value) != atoms.end();
        };
        // Adding two atoms when only one is there is not done, so both are sent. Removing is done
        // when neither is there.
        const bool done = change.add ? holds(a) && holds(b)
                                     : !std::ranges::count(atoms, a)
                && (b == XCB_ATOM_NONE || !std::ranges::count(atoms, b));
        if (!done)
            sendToRoot(target, state, { change.add ? kAdd : kRemove, a, b, kSourceApplication, 0 });
    } else {
        // Qt merges what is there into the state it writes when mapping.
        for (const xcb_atom_t value : { a, b }) {
            if (value == XCB_ATOM_NONE) continue;
            // Erasing first keeps an added atom from appearing twice: adding B to {A, B} leaves
            // {A, B}, and removing it leaves {A}. Atoms set by others stay.
            std::erase(atoms, value);
            if (change.add) atoms.push_back(value);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, target.window, state, XCB_ATOM_ATOM, 32,
            static_cast<uint32_t>(atoms.size()), atoms.data());
    }
}

xcb_get_property_cookie_t askNetWmState(const Target& target)
{
    return askProperty(
        target, X11Connection::atom(target.connection, "_NET_WM_STATE"), XCB_ATOM_ATOM);
}

// Sends both requests before waiting for either reply. The final flush is needed because
// applyState() only queues its message or property change.
void changeState(QWindow& window, bool add, const QByteArray& first, const QByteArray& second)
{
    const Target target = targetOf(window);
    if (!target) return;
    const StateChange change = stateChange(target.connection, add, first, second);
    const auto stateCookie = askNetWmState(target);
    const auto attributesCookie = askAttributes(target);
    applyState(target, stateCookie, mappedOf(target, attributesCookie), change);
    xcb_flush(target.connection);
}

// An invalid target gives an empty list, so the public getters can pass theirs on unchecked.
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

// Sets two hints, the desktop number for all desktops and the sticky state, both decided by one
// reading of the map state.
void setOnAllWorkspaces(QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return;
    xcb_connection_t* c = target.connection;
    const xcb_atom_t desktop = X11Connection::atom(c, "_NET_WM_DESKTOP");
    const StateChange sticky = stateChange(c, true, "_NET_WM_STATE_STICKY", {});
    // Everything both hints are decided on, in one round trip.
    const auto attributesCookie = askAttributes(target);
    const auto desktopCookie = askProperty(target, desktop, XCB_ATOM_CARDINAL);
    const auto stateCookie = askNetWmState(target);
    const bool mapped = mappedOf(target, attributesCookie);
    if (mapped) {
        const auto current = cardinalsOf(target, desktopCookie, XCB_ATOM_CARDINAL);
        // A window without the property is treated like one that is on a single desktop.
        if (current.empty() || current.front() != kAllDesktops)
            sendToRoot(target, desktop, { kAllDesktops, kSourceApplication, 0, 0, 0 });
    } else {
        // Unmapped, the old value does not matter. xcb would hold the unread reply unless told to
        // drop it.
        xcb_discard_reply(c, desktopCookie.sequence);
        const uint32_t all = kAllDesktops;
        xcb_change_property(
            c, XCB_PROP_MODE_REPLACE, target.window, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    }
    applyState(target, stateCookie, mapped, sticky);
    xcb_flush(c);
}

// Expects a window that has its native handle but has not been mapped. Append mode does not look
// for atoms already present, so a second call for the same window would list them twice.
void setFloatingHintsBeforeMap(QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return;
    xcb_connection_t* c = target.connection;
    const uint32_t all = kAllDesktops;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, target.window,
        X11Connection::atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &all);
    // A window never mapped holds none of these yet (Qt writes its own
    // state at the map, merging what it finds), so they are appended
    // without reading the property back while the window manager may be
    // holding the server.
    std::vector<uint32_t> atoms;
    for (const char* name :
        { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" }) {
        const xcb_atom_t value = X11Connection::atom(c, name);
        // An atom that could not be had is left out rather than written as None.
        if (value != XCB_ATOM_NONE) atoms.push_back(value);
    }
    xcb_change_property(c, XCB_PROP_MODE_APPEND, target.window,
        X11Connection::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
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

// Changes the keep-above state and reports whether the window is managed and, if so, where it is.
// The requests go out before the change, so the answer describes the window as it was just before.
// Without a native window the default Management is returned.
Management setKeepAboveAndLocate(QWindow& window, bool above)
{
    const Target target = targetOf(window);
    if (!target) return {};
    const StateChange change = stateChange(target.connection, above, "_NET_WM_STATE_ABOVE", {});
    // Asked together: one round trip, however long the window manager
    // holds the server.
    const auto stateCookie = askNetWmState(target);
    const auto attributesCookie = askAttributes(target);
    const auto wmStateCookie = askWmState(target);
    const auto positionCookie = askPosition(target);
    applyState(target, stateCookie, mappedOf(target, attributesCookie), change);
    xcb_flush(target.connection);
    Management management;
    // This reply was asked for along with the first two, so it needs no round trip of its own.
    management.managed = managedOf(target, wmStateCookie);
    if (management.managed)
        management.position = positionOf(window, target, positionCookie);
    else
        xcb_discard_reply(target.connection, positionCookie.sequence);
    return management;
}

// Replaces the whole property whatever the map state; the input mode and status fields are written
// as 0.
void setMotifHints(QWindow& window, MotifHints hints)
{
    const Target target = targetOf(window);
    if (!target) return;
    const xcb_atom_t atom = X11Connection::atom(target.connection, "_MOTIF_WM_HINTS");
    const std::array<uint32_t, kMotifFields> values { kMotifFunctionsAndDecorations,
        hints.functions, hints.decorations, 0, 0 };
    xcb_change_property(target.connection, XCB_PROP_MODE_REPLACE, target.window, atom, atom, 32,
        kMotifFields, values.data());
    xcb_flush(target.connection);
}

std::optional<MotifHints> motifHints(const QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return std::nullopt;
    const xcb_atom_t atom = X11Connection::atom(target.connection, "_MOTIF_WM_HINTS");
    const std::vector<uint32_t> values = readCardinals(target, atom, atom);
    // Only the first three fields are needed, so a shorter list than the one written above is
    // accepted. The flags in values[0] are not examined.
    if (values.size() < 3) return std::nullopt;
    return MotifHints { values[1], values[2] };
}

// Returns true when a map request was sent, and false when the window is mapped, is held by a
// window manager or has no native handle.
bool mapIfLost(QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return false;
    xcb_connection_t* c = target.connection;
    const auto attributesCookie = askAttributes(target);
    const auto wmStateCookie = askWmState(target);
    const auto treeCookie = xcb_query_tree(c, target.window);
    if (mappedOf(target, attributesCookie)) {
        // Both replies are on their way already and have to be dropped on this early return.
        xcb_discard_reply(c, wmStateCookie.sequence);
        xcb_discard_reply(c, treeCookie.sequence);
        return false;
    }
    const bool managed = managedOf(target, wmStateCookie);
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr), &std::free);
    // Held in a frame (iconic, or on another workspace): the window manager
    // decides. WM_STATE on a window left at the root is what a window
    // manager wrote before it ended; the one now running never saw a map.
    if (managed && tree && tree->parent != tree->root) return false;
    // A running window manager gets this as a request, because the server redirects the mapping of
    // top-level windows to it.
    xcb_map_window(c, target.window);
    xcb_flush(c);
    return true;
}

// `xcbEvent` must point to an XCB event. True says only that WM_STATE was written or deleted;
// isManaged() tells what holds now.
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
    const Target target = targetOf(window);
    if (!target) return false;
    return managedOf(target, askWmState(target));
}

std::optional<QPoint> positionOnScreen(const QWindow& window)
{
    const Target target = targetOf(window);
    if (!target) return std::nullopt;
    return positionOf(window, target, askPosition(target));
}

// An empty list can mean no atoms as well as no native window or a failed read.
QByteArrayList netWmState(const QWindow& window)
{
    return atomNames(targetOf(window), "_NET_WM_STATE");
}

// Absent when the property is missing. A window on all desktops gives kAllDesktops and not an
// absent value.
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

QByteArrayList allowedActions(const QWindow& window)
{
    return atomNames(targetOf(window), "_NET_WM_ALLOWED_ACTIONS");
}

} // namespace X11WindowHints
