#include "note_window/lock/NoteLock.h"

#include "notes/NoteModel.h"

NoteLock::NoteLock(NoteModel& model, Host host) : m_model(model), m_host(std::move(host)) { }

NoteLock::~NoteLock() = default;

QString NoteLock::unlockReason(const QString& displayTitle)
{
    return u"unlock “" + displayTitle + u"”";
}

bool NoteLock::canLock() const
{
    return !m_model.isLocked() && m_host.isAvailable && m_host.isAvailable();
}

bool NoteLock::isTextReadable() const
{
    return !m_model.isLocked() || m_model.isUnlocked();
}

void NoteLock::close()
{
    if (m_host.dismissColorFan) m_host.dismissColorFan();
    m_model.setEditingTitle(false);
    if (m_host.resignKeyboard) m_host.resignKeyboard();
}

void NoteLock::lockWithPassword()
{
    if (!canLock()) return;
    m_model.setLocked(true);
    m_model.setUnlocked(false);
    close();
}

void NoteLock::removePasswordLock()
{
    // Only an open note loses its lock without asking; a timer may have
    // closed it while the menu was open.
    if (!m_model.isLocked() || !m_model.isUnlocked()) return;
    m_model.setLocked(false);
    m_model.setUnlocked(false);
}

void NoteLock::lockNow()
{
    if (!m_model.isLocked() || !m_model.isUnlocked()) return;
    m_model.setUnlocked(false);
    close();
}

void NoteLock::unlockWithPassword()
{
    if (!m_model.isLocked() || m_model.isUnlocked() || !m_host.authenticate) return;
    std::weak_ptr<int> alive = m_alive;
    m_host.authenticate(unlockReason(m_model.displayTitle()), [this, alive](bool success) {
        if (alive.expired()) return;
        finishUnlock(success);
    });
}

void NoteLock::finishUnlock(bool success)
{
    if (!success || !m_model.isLocked()) return;
    m_model.setUnlocked(true);
    if (m_host.bringToFront) m_host.bringToFront();
}
