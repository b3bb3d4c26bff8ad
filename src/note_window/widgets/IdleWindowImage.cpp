#include "note_window/widgets/IdleWindowImage.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

IdleWindowImage::IdleWindowImage(QWidget& window, Clock& clock, double idleSeconds)
    : QObject(&window), m_window(window), m_clock(clock), m_idleSeconds(idleSeconds)
{
    m_window.installEventFilter(this);
    if (m_window.isVisible()) {
        watchHandle();
        restartIdleWait();
    }
}

IdleWindowImage::~IdleWindowImage() = default;

bool IdleWindowImage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle && event->type() == QEvent::Expose && m_released) {
        // Nothing of the window is left to copy to the screen: the expose
        // finds it all to draw.
        m_released = false;
        m_window.update();
        restartIdleWait();
    } else if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            m_released = false;
            m_drewSinceTimer = true;
            if (!m_timer) restartIdleWait();
            break;
        case QEvent::Show:
            watchHandle();
            restartIdleWait();
            break;
        case QEvent::Hide: m_timer.reset(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void IdleWindowImage::watchHandle()
{
    // A window that gave back its native window gets a new one when shown.
    QWindow* handle = m_window.windowHandle();
    if (handle == m_handle) return;
    if (m_handle) m_handle->removeEventFilter(this);
    m_handle = handle;
    if (m_handle) m_handle->installEventFilter(this);
}

void IdleWindowImage::restartIdleWait()
{
    // One timer a period, not one a paint: a window that drew meanwhile
    // waits another period.
    m_drewSinceTimer = false;
    m_timer = m_clock.schedule(m_idleSeconds, [this] { timerFired(); });
}

void IdleWindowImage::timerFired()
{
    if (m_drewSinceTimer) {
        restartIdleWait();
        return;
    }
    m_timer.reset();
    release();
}

void IdleWindowImage::release()
{
    // Tried on X11 only, where the image is a shared-memory segment and
    // an expose asks for the window again.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QBackingStore* store = m_window.backingStore();
    if (!m_window.isVisible() || !store || store->size().isEmpty()) return;
    // A store of another size than its window is drawn whole before it is
    // shown again (Qt's repaint manager resizes it then).
    store->resize(QSize(0, 0));
    m_released = true;
}
