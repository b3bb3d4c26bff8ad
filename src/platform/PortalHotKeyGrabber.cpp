/*
 * Registers global hot keys with the desktop portal over D-Bus and hands them to another grabber
 * when that does not work out. The constructor asks for the portal's version, then createSession()
 * and bind() each send a request whose outcome arrives later as a Response signal in onResponse(),
 * which passes it to sessionCreated() or shortcutsBound(). grab() records each key in m_entries
 * whatever the route, so the keys can be bound or replayed once the route is known. The route
 * leaves Pending for Portal or Fallback and may go from Portal to Fallback, but never back. Calls
 * to the portal are asynchronous, so late answers are checked against the current state.
 */
#include "platform/PortalHotKeyGrabber.h"

#include "platform/PlatformLog.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcutEntry {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcutEntry)

namespace {

// Info is for the expected absence of the portal, which the session
// notice already tells the user; warnings for a portal that failed us.

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// Request and Session belong to objects with paths of their own, one for each request or session,
// and not to the object at kPath.
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// Creating a session asks the user nothing; a portal that stays silent
// this long is not going to answer.
constexpr int kSessionTimeoutMs = 10000;

QString pathFrom(const QVariant& value)
{
    // The portal documents the session handle as a string; some send it
    // as an object path.
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    // A missing value gives an empty string, which sessionCreated() treats as no session.
    return value.toString();
}

} // namespace

// The order of the fields sets the D-Bus signature (sa{sv}), so it has to match what BindShortcuts
// expects.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

// Registering the type with Qt takes both operators, although entries are only sent here. The
// order mirrors the one used for writing.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

PortalHotKeyGrabber::PortalHotKeyGrabber(
    const QDBusConnection& bus, Shortcuts shortcuts, FallbackFactory makeFallback, QObject* parent)
    : HotKeyGrabber(parent),
      m_bus(bus),
      m_shortcuts(std::move(shortcuts)),
      m_makeFallback(std::move(makeFallback))
{
    // Has to happen before bind() sends its first list, since Qt cannot marshal an unregistered
    // type.
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    m_sessionTimeout.setSingleShot(true);
    m_sessionTimeout.setInterval(kSessionTimeoutMs);
    connect(&m_sessionTimeout, &QTimer::timeout, this,
        [this] { fallBack(QStringLiteral("the portal did not answer CreateSession")); });

    // The owner connects to routeChanged after construction: no route is
    // decided before the next turn of the event loop.
    if (!m_bus.isConnected()) {
        QTimer::singleShot(0, this, [this] { fallBack(QStringLiteral("no session bus")); });
        return;
    }
    // Reading the version also shows whether the portal exists: an error reply means there is no
    // GlobalShortcuts interface to talk to.
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kShortcutsInterface << QStringLiteral("version");
    // The watcher is a child of this object, so its handler cannot run once the grabber is gone.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *call;
            if (reply.isError()) {
                qCDebug(lcHotKey) << "no GlobalShortcuts portal:" << reply.error().message();
                // The empty reason keeps fallBack() from logging a warning.
                fallBack({});
                return;
            }
            // toUInt() gives 0 for a value that is not a number, so a malformed answer ends here
            // as well.
            if (reply.value().variant().toUInt() < 1) {
                fallBack(QStringLiteral("the GlobalShortcuts portal reports no usable version"));
                return;
            }
            createSession();
        });
}

PortalHotKeyGrabber::~PortalHotKeyGrabber()
{
    // fallBack() clears m_session, so a session it has closed is not closed a second time.
    if (m_session.isEmpty() || !m_bus.isConnected()) return;
    // The portal would close it when our connection goes; say so at once.
    m_bus.send(QDBusMessage::createMethodCall(
        kService, m_session, kSessionInterface, QStringLiteral("Close")));
}

// Keysyms of the basic Latin letters and digits equal their character codes, so 0x6e with Ctrl and
// Alt gives "CTRL+ALT+n". An upper-case letter such as 0x4e, or a function key, gives an empty
// string.
QString PortalHotKeyGrabber::trigger(quint32 keySym, Qt::KeyboardModifiers modifiers)
{
    const bool letter = keySym >= 'a' && keySym <= 'z';
    const bool digit = keySym >= '0' && keySym <= '9';
    if (!letter && !digit) return {};
    QStringList parts;
    if (modifiers & Qt::ShiftModifier) parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::ControlModifier) parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier) parts << QStringLiteral("ALT");
    if (modifiers & Qt::MetaModifier) parts << QStringLiteral("LOGO");
    parts << QString(QChar(char16_t(keySym)));
    return parts.join(u'+');
}

bool PortalHotKeyGrabber::grab(quint32 id, quint32 keySym, Qt::KeyboardModifiers modifiers)
{
    // Recorded before the route is looked at: sessionCreated() and fallBack() pick up from here
    // what was grabbed while the route was pending. A known id has its combination replaced.
    m_entries[id] = Entry { keySym, modifiers };
    switch (m_route) {
    case Route::Fallback: return m_fallback && m_fallback->grab(id, keySym, modifiers);
    // A refusal comes later, as a change of route, and not through this return value.
    case Route::Portal: bindSoon(); return true;
    case Route::Pending: return true;
    }
    return false;
}

void PortalHotKeyGrabber::release(quint32 id)
{
    // The portal has no way to drop one shortcut: its presses are ignored.
    m_entries.erase(id);
    if (m_fallback) m_fallback->release(id);
}

QString PortalHotKeyGrabber::nextToken()
{
    // The counter goes up first, so tokens start at "skylatch1". createSession() uses two, which
    // leaves "skylatch3" for the first bind.
    return QStringLiteral("skylatch%1").arg(++m_tokens);
}

QString PortalHotKeyGrabber::requestPath(const QString& token) const
{
    // The portal names a request after the caller's unique name and our
    // token, so we can listen before we ask and miss no answer.
    QString sender = m_bus.baseService();
    // A unique name of ":1.42" becomes "1_42", so the token "skylatch3" gives
    // /org/freedesktop/portal/desktop/request/1_42/skylatch3.
    sender.remove(0, sender.startsWith(u':') ? 1 : 0).replace(u'.', u'_');
    return kPath + QStringLiteral("/request/") + sender + u'/' + token;
}

void PortalHotKeyGrabber::watchRequest(const QString& path)
{
    m_bus.connect(kService, path, kRequestInterface, QStringLiteral("Response"), this,
        SLOT(onResponse(QDBusMessage)));
}

// The arguments have to equal those in watchRequest(), or Qt finds no connection to remove.
void PortalHotKeyGrabber::unwatchRequest(const QString& path)
{
    m_bus.disconnect(kService, path, kRequestInterface, QStringLiteral("Response"), this,
        SLOT(onResponse(QDBusMessage)));
}

void PortalHotKeyGrabber::createSession()
{
    const QString token = nextToken();
    // The path is stored and watched before the call goes out. onResponse() compares against the
    // stored path, so an answer that overtakes the method's reply is still recognised.
    m_sessionRequest = requestPath(token);
    watchRequest(m_sessionRequest);
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, kShortcutsInterface, QStringLiteral("CreateSession"));
    call << QVariantMap { { QStringLiteral("handle_token"), token },
        { QStringLiteral("session_handle_token"), nextToken() } };
    // Covers both the method's reply and the Response signal after it; sessionCreated() or
    // fallBack() stops it.
    m_sessionTimeout.start();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* c) {
        c->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *c;
        if (reply.isError()) {
            fallBack(QStringLiteral("CreateSession failed: ") + reply.error().message());
            return;
        }
        // The Response may have come first and emptied m_sessionRequest. There is nothing left to
        // watch then, so the path is only swapped while the request is open.
        const QString handle = reply.value().path();
        // Portals older than the naming rule answer on a path of their own.
        if (!m_sessionRequest.isEmpty() && handle != m_sessionRequest) {
            unwatchRequest(m_sessionRequest);
            m_sessionRequest = handle;
            watchRequest(handle);
        }
    });
}

void PortalHotKeyGrabber::onResponse(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2) return;
    const uint response = arguments.at(0).toUInt();
    const QString path = message.path();
    // A request answers once, so its subscription goes at once. A path that matches neither open
    // request is dropped without effect.
    unwatchRequest(path);
    if (path == m_sessionRequest) {
        m_sessionRequest.clear();
        sessionCreated(response, qdbus_cast<QVariantMap>(arguments.at(1)));
    } else if (path == m_bindRequest) {
        // Cleared before the call, because shortcutsBound() may start the next bind() straight
        // away and bind() refuses to send while a request is open.
        m_bindRequest.clear();
        shortcutsBound(response);
    }
}

void PortalHotKeyGrabber::sessionCreated(uint response, const QVariantMap& results)
{
    m_sessionTimeout.stop();
    // An answer that comes after the fallback has taken over must not bring the portal route back.
    if (m_route == Route::Fallback) return;
    const QString session = pathFrom(results.value(QStringLiteral("session_handle")));
    if (response != 0 || session.isEmpty()) {
        fallBack(QStringLiteral("the portal gave no session (response %1)").arg(response));
        return;
    }
    m_session = session;
    // Both signals are connected before the keys are bound, so neither an early press nor an early
    // close is missed.
    m_bus.connect(kService, kPath, kShortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(onActivated(QDBusMessage)));
    m_bus.connect(kService, m_session, kSessionInterface, QStringLiteral("Closed"), this,
        SLOT(onSessionClosed()));
    // The route changes first because bind() does nothing in any other route. The bind that
    // follows sends the keys grabbed while the route was pending.
    setRoute(Route::Portal);
    bindSoon();
}

void PortalHotKeyGrabber::bindSoon()
{
    // The launch grabs its keys one after another; the portal should see
    // them in one request, which means one dialog.
    if (m_bindScheduled) return;
    m_bindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before bind(), so a grab made from then on schedules a new round. Three grabs in
        // one turn of the event loop lead to a single bind() with three entries.
        m_bindScheduled = false;
        bind();
    });
}

// Only the keysym decides the id, so it stays the same when the modifiers change. A key without a
// configured shortcut gets its hexadecimal keysym: 0x6e gives "key-6e", with the trigger text as
// its description.
PortalHotKeyGrabber::Shortcut PortalHotKeyGrabber::shortcutFor(const Entry& entry) const
{
    if (const auto it = m_shortcuts.constFind(entry.keySym); it != m_shortcuts.constEnd())
        return *it;
    const QString keys = trigger(entry.keySym, entry.modifiers);
    return { QStringLiteral("key-%1").arg(entry.keySym, 0, 16), keys };
}

void PortalHotKeyGrabber::bind()
{
    if (m_route != Route::Portal || m_entries.empty()) return;
    // One request at a time: later grabs only set the flag, however many there are, and
    // shortcutsBound() then sends the whole map again.
    if (!m_bindRequest.isEmpty()) {
        m_rebind = true;
        return;
    }
    QList<PortalShortcutEntry> shortcuts;
    for (const auto& [id, entry] : m_entries) {
        const Shortcut shortcut = shortcutFor(entry);
        QVariantMap properties { { QStringLiteral("description"), shortcut.description } };
        const QString preferred = trigger(entry.keySym, entry.modifiers);
        // Left out for keys that trigger() cannot write, so no empty trigger is suggested to the
        // portal.
        if (!preferred.isEmpty()) properties.insert(QStringLiteral("preferred_trigger"), preferred);
        shortcuts.append({ shortcut.id, properties });
    }
    const QString token = nextToken();
    m_bindRequest = requestPath(token);
    watchRequest(m_bindRequest);
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, kShortcutsInterface, QStringLiteral("BindShortcuts"));
    // The order and types form the method's signature. The session has to go as a QDBusObjectPath,
    // since a plain QString would be marshalled as a string. No timer runs for this request, as
    // its answer can wait on the user's dialog.
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts)
         << QString() << QVariantMap { { QStringLiteral("handle_token"), token } };
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* c) {
        c->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *c;
        if (reply.isError()) {
            fallBack(QStringLiteral("BindShortcuts failed: ") + reply.error().message());
            return;
        }
        const QString handle = reply.value().path();
        // As in createSession(), an emptied path means that the answer has already come or that
        // fallBack() has dropped the request.
        if (!m_bindRequest.isEmpty() && handle != m_bindRequest) {
            unwatchRequest(m_bindRequest);
            m_bindRequest = handle;
            watchRequest(handle);
        }
    });
}

void PortalHotKeyGrabber::shortcutsBound(uint response)
{
    if (m_route != Route::Portal) return;
    // 1 is the user's cancel; either way the portal will not deliver them.
    if (response != 0) {
        fallBack(
            QStringLiteral("the portal did not bind the shortcuts (response %1)").arg(response));
        return;
    }
    if (m_rebind) {
        // Reset before bind(), so a grab that arrives during the new request can ask for another
        // round.
        m_rebind = false;
        bind();
    }
}

void PortalHotKeyGrabber::onActivated(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || m_route != Route::Portal) return;
    // The signal is sent from the portal's common object, so the session handle is what tells our
    // presses from others.
    if (pathFrom(arguments.at(0)) != m_session) return;
    const QString shortcutId = arguments.at(1).toString();
    // A released id is no longer in the map, so the press of a shortcut the portal still holds
    // ends here without a signal.
    for (const auto& [id, entry] : m_entries) {
        if (shortcutFor(entry).id == shortcutId) {
            Q_EMIT pressed(id);
            return;
        }
    }
}

void PortalHotKeyGrabber::onSessionClosed()
{
    // Emptied first, so fallBack() does not send Close to a session that has already ended.
    m_session.clear();
    fallBack(QStringLiteral("the portal closed the session"));
}

// Takes effect once; later calls return at the first line, so several failures in a row build only
// one fallback. It cuts the portal off before the new grabber exists, then replays the recorded
// keys into it.
void PortalHotKeyGrabber::fallBack(const QString& reason)
{
    if (m_route == Route::Fallback) return;
    if (!reason.isEmpty()) qCWarning(lcHotKey) << "global hot keys without the portal:" << reason;
    m_sessionTimeout.stop();
    m_bus.disconnect(kService, kPath, kShortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(onActivated(QDBusMessage)));
    if (!m_session.isEmpty()) {
        m_bus.disconnect(kService, m_session, kSessionInterface, QStringLiteral("Closed"), this,
            SLOT(onSessionClosed()));
        m_bus.send(QDBusMessage::createMethodCall(
            kService, m_session, kSessionInterface, QStringLiteral("Close")));
        m_session.clear();
    }
    // Without this, the answer to a request still open would reach onResponse() after the switch.
    for (const QString& request : { m_sessionRequest, m_bindRequest }) {
        if (!request.isEmpty()) unwatchRequest(request);
    }
    m_sessionRequest.clear();
    m_bindRequest.clear();
    // The factory may be missing or return null. The route still becomes Fallback, and grab() then
    // returns false.
    m_fallback = m_makeFallback ? m_makeFallback() : nullptr;
    if (m_fallback) {
        // Signal to signal: presses leave through this object under the ids the caller chose,
        // whichever route is in use.
        connect(m_fallback.get(), &HotKeyGrabber::pressed, this, &HotKeyGrabber::pressed);
        for (const auto& [id, entry] : m_entries)
            m_fallback->grab(id, entry.keySym, entry.modifiers);
    }
    // Comes last, so a slot on routeChanged finds the fallback in place with the keys already
    // passed on.
    setRoute(Route::Fallback);
}

void PortalHotKeyGrabber::setRoute(Route route)
{
    if (m_route == route) return;
    // Stored before the signal, so a slot that reads route() sees the new value.
    m_route = route;
    Q_EMIT routeChanged(route);
}
