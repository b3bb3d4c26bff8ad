#include "platform/WindowManagerWatcher.h"

#include "platform/X11Connection.h"

#include <QCoreApplication>

namespace {

// After the window manager announces itself: at once, then every 100 ms
// for the first second, while it may still be settling in.
constexpr int kRepeatMilliseconds = 100;
constexpr int kRepeats = 9;

} // namespace

bool WindowManagerWatcher::isTakeOver(const void* xcbEvent) const
{
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
        return property->window == m_root && property->atom == m_checkAtom;
    }
    case XCB_CLIENT_MESSAGE:
        return X11Connection::isManagerAnnouncement(event, m_root, m_managerAtom, m_selectionAtom);
    default: return false;
    }
}

WindowManagerWatcher::WindowManagerWatcher(QObject* parent) : QObject(parent)
{
    xcb_connection_t* c = X11Connection::qtConnection();
    if (!c) return;
    m_root = X11Connection::rootWindow(c, X11Connection::defaultScreenNumber());
    m_checkAtom = X11Connection::atom(c, "_NET_SUPPORTING_WM_CHECK");
    m_managerAtom = X11Connection::atom(c, "MANAGER");
    m_selectionAtom
        = X11Connection::atom(c, "WM_S" + QByteArray::number(X11Connection::defaultScreenNumber()));
    // Add property changes and the new owner's announcement (sent to the
    // root window's structure listeners) to what Qt already asks of it.
    X11Connection::addRootEvents(
        c, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    m_again.setInterval(kRepeatMilliseconds);
    connect(&m_again, &QTimer::timeout, this, [this] {
        if (++m_repeats >= kRepeats) m_again.stop();
        Q_EMIT windowManagerChanged();
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowManagerWatcher::~WindowManagerWatcher()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowManagerWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    if (!isTakeOver(message)) return false;
    // Later, from the event loop: the filter runs inside Qt's dispatch.
    m_repeats = 0;
    m_again.start();
    QTimer::singleShot(0, this, &WindowManagerWatcher::windowManagerChanged);
    return false;
}
