#include "app/SaveFailureNotice.h"

#include "app/AppLog.h"

#include "platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace { } // namespace

SaveFailureNotice::SaveFailureNotice(Clock& clock, DesktopNotifications* notifications)
    : m_clock(clock), m_notifications(notifications)
{ }

SaveFailureNotice::~SaveFailureNotice() = default;

QString SaveFailureNotice::summary()
{
    return QCoreApplication::translate("SaveFailureNotice", "Skylatch can't save your notes");
}

void SaveFailureNotice::saveFinished(bool saved, const QString& error)
{
    if (saved) {
        m_failing = false;
        m_told = false;
        m_timer.reset();
        return;
    }
    qCWarning(lcSave) << "saving the notes failed:" << error;
    m_lastError = error;
    if (m_failing) return;
    m_failing = true;
    // Counted from the first failure, whether or not more saves are tried.
    m_timer = m_clock.schedule(kGraceSeconds, [this] { tell(); });
}

void SaveFailureNotice::tell()
{
    if (!m_failing || m_told) return;
    m_told = true;
    if (m_notifications) m_notifications->notify(summary(), m_lastError);
}
