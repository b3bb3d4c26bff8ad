#include "note_window/lock/NoteLock.h"

#include "notes/NoteModel.h"
#include "platform/Authenticator.h"

NoteLock::NoteLock(NoteModel& model, Authenticator* authenticator, QObject* parent)
    : QObject(parent), m_model(model), m_authenticator(authenticator)
{ }

NoteLock::~NoteLock() = default;

QString NoteLock::unlockReason(const QString& displayTitle)
{
    return u"unlock “" + displayTitle + u"”";
}

bool NoteLock::canLock() const
{
    return !m_model.isLocked() && m_authenticator && m_authenticator->isAvailable();
}

bool NoteLock::isTextReadable() const
{
    return !m_model.isLocked() || m_model.isUnlocked();
}

void NoteLock::close()
{
    m_model.setEditingTitle(false);
    Q_EMIT closed();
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
    if (!m_model.isLocked() || m_model.isUnlocked()) return;
    Q_EMIT passwordRequested(unlockReason(m_model.displayTitle()));
}

void NoteLock::finishUnlock(bool success)
{
    if (!success || !m_model.isLocked()) return;
    m_model.setUnlocked(true);
    Q_EMIT opened();
}
