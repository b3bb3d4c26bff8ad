/*
 * Ties a key combination to an id unique within the process; the grabber's presses arrive by id
 * and each hot key answers only its own.
 */
#include "app/HotKey.h"

#include "platform/HotKeyGrabber.h"
#include "platform/PlatformLog.h"

quint32 HotKey::s_nextId = 1;

HotKey::HotKey(
    HotKeyGrabber& grabber, quint32 keySym, Qt::KeyboardModifiers modifiers, QObject* parent)
    : QObject(parent), m_grabber(grabber), m_id(s_nextId++)
{
    connect(&m_grabber, &HotKeyGrabber::pressed, this, &HotKey::handle);
    m_registered = m_grabber.grab(m_id, keySym, modifiers);
    if (!m_registered)
        qCWarning(lcHotKey).nospace() << "hot key keysym 0x" << Qt::hex << keySym
                                      << " not grabbed; the combination stays with other programs";
}

HotKey::~HotKey()
{
    // A failed grab left nothing to release.
    if (m_registered) m_grabber.release(m_id);
}

bool HotKey::handle(quint32 pressedId)
{
    if (pressedId != m_id) return false;
    // Queued, so the emission is dropped if this object is destroyed first.
    QMetaObject::invokeMethod(this, &HotKey::activated, Qt::QueuedConnection);
    return true;
}
